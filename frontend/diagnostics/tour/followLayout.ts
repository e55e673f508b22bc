// Calls back whenever the page's layout may have moved the lit element: a panel that
// mounts late (its code still loading on a slow machine), a dock that resizes, a list that
// fills. At most one call per frame, however many changes come in it; changes inside the
// tour's own overlay are left out, or placing the spotlight would call itself.

export function followLayout(onChange: () => void, overlay: () => Element | null): () => void {
  let frame: number | null = null
  const schedule = () => {
    if (frame !== null) return
    frame = requestAnimationFrame(() => {
      frame = null
      onChange()
    })
  }
  const mutations = new MutationObserver((records) => {
    const own = overlay()
    if (records.some((record) => !own?.contains(record.target))) schedule()
  })
  mutations.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['style', 'class', 'hidden'] })
  window.addEventListener('resize', schedule)
  document.addEventListener('scroll', schedule, true)
  return () => {
    mutations.disconnect()
    window.removeEventListener('resize', schedule)
    document.removeEventListener('scroll', schedule, true)
    if (frame !== null) cancelAnimationFrame(frame)
  }
}
