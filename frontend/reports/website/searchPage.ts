// The person index and the search page. The index is also written as a script the page
// loads, because a browser refuses to read a JSON file beside a page opened from disk.
// The results are made of elements and text nodes, so a name can never become markup.
import { inLocale } from '../settings/reportSettings'
import { sitePage, type SiteLanguage } from './sitePage'

export interface SearchEntry {
  n: string
  u: string
  b: string
}

export const searchIndexScriptName = 'search.js'

export const searchIndexJson = (entries: readonly SearchEntry[]) => JSON.stringify(entries)

export const searchIndexScript = (entries: readonly SearchEntry[]) => `window.searchIndex=${searchIndexJson(entries)};\n`

/** Folds the query and the names the same way; kept free of "<" so it stays plain script text. */
const pageScript = `(function () {
  var fold = function (text) { return text.normalize('NFD').replace(/[\\u0300-\\u036f]/g, '').toLowerCase(); };
  var people = (window.searchIndex || []).map(function (entry) { return { entry: entry, folded: fold(entry.n) }; });
  var query = document.getElementById('q');
  var list = document.getElementById('r');
  function show() {
    list.textContent = '';
    var wanted = fold(query.value);
    if (wanted === '') return;
    var shown = 0;
    for (var at = 0; at !== people.length && shown !== 100; at++) {
      if (people[at].folded.indexOf(wanted) === -1) continue;
      var entry = people[at].entry;
      var item = document.createElement('li');
      var link = document.createElement('a');
      link.href = entry.u;
      link.textContent = entry.n;
      item.appendChild(link);
      if (entry.b !== '') item.appendChild(document.createTextNode(' (' + entry.b + ')'));
      list.appendChild(item);
      shown++;
    }
  }
  query.addEventListener('input', show);
  show();
})();`

export function searchPage(language: SiteLanguage): string {
  const { settings } = language
  const title = inLocale(settings, 'Zoeken', 'Search')
  const body = [
    `<h1>${title}</h1>`,
    `<input id="q" type="search" autofocus placeholder="${inLocale(settings, 'Naam…', 'Name…')}" aria-label="${title}">`,
    '<ul id="r"></ul>',
    `<script src="${searchIndexScriptName}"></script>`,
    `<script>${pageScript}</script>`,
  ].join('\n')
  return sitePage(language, 0, title, body)
}
