// The library draws its sky over the whole canvas at the start of every frame, on a flat map
// too, where the ground covers all of it. On a software renderer that one pass is about a
// third of a frame, so it is drawn only where the sky can be seen.

/** Up to this pitch the horizon of a flat map stays above the top of the view. */
const horizonPitch = 60

/** Whether the sky can show: on the globe or on its way there, or on a flat map tilted past the horizon. */
export function skySeen(projectionTransition: number, pitch: number): boolean {
  return projectionTransition > 0 || pitch > horizonPitch
}

interface SkyFrame {
  readonly data: { readonly projectionTransition: number }
  readonly projectedCamera: { readonly pitch: number }
}

interface SkyPainter<Mesh, Frame extends SkyFrame> {
  drawFunctions: { sky: (mesh: Mesh, frame: Frame) => void }
}

/** Makes the painter skip the sky where it cannot be seen; a painter without that hook is left as it is. */
export function keepSkyWhereSeen<Mesh, Frame extends SkyFrame>(painter: SkyPainter<Mesh, Frame> | undefined): void {
  const draw = painter?.drawFunctions
  if (typeof draw?.sky !== 'function') return
  const sky = draw.sky
  // A copy: the library shares one table of drawing functions between all its maps.
  painter!.drawFunctions = {
    ...draw,
    sky(mesh, frame) {
      if (skySeen(frame.data.projectionTransition, frame.projectedCamera.pitch)) sky(mesh, frame)
    },
  }
}
