// Long runs on the page's one thread give it a turn now and then, so typing, clicks
// and drawing never wait for them for long.
export class Pacer {
  private last = performance.now()
  constructor(private readonly sliceMs = 8) {}

  async turn(): Promise<void> {
    if (performance.now() - this.last < this.sliceMs) return
    await new Promise((resolve) => setTimeout(resolve, 0))
    this.last = performance.now()
  }
}
