export { default as BrandMark } from './BrandMark.vue'
