export { default as Sonner } from './Sonner.vue'
