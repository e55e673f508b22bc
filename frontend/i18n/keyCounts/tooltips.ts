// The tooltips, with the number of texts they hold in every language.
export default {
  tips: 668,
}
