// The one style sheet of the website: readable type, a narrow column that fits a phone.
export const siteStyle = [
  'body{font:16px/1.5 Georgia,serif;margin:0;color:#1c1b19;background:#faf9f6}',
  'header,main,footer{max-width:46rem;margin:0 auto;padding:1rem}',
  'header{border-bottom:1px solid #ddd;display:flex;gap:1rem;align-items:baseline;justify-content:space-between}',
  'header a{text-decoration:none;font-weight:600}',
  'a{color:#7a4b1e}',
  'h1{margin:.4em 0}',
  'ul.cols{columns:2}',
  'img.portrait{float:right;max-width:9rem;margin:0 0 1rem 1rem;border-radius:4px}',
  'table{border-collapse:collapse}',
  'td,th{padding:.15rem .8rem .15rem 0;text-align:left;vertical-align:top}',
  '#q{width:100%;padding:.4rem;font:inherit}',
  '',
].join('\n')
