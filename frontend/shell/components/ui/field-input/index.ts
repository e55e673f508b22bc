export { default as FieldInput } from './FieldInput.vue'
