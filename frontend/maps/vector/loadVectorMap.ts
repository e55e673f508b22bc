// The vector map, loaded only where WebGL can draw it: the library is large.
import type { Component } from 'vue'

export async function loadVectorMap(): Promise<Component> {
  return (await import('./MapGl.vue')).default
}
