#!/usr/bin/env node
// Collects the interface texts that the design documents quote for message
// keys and writes them to frontend/i18n/quotedTexts.json, which the catalogue
// check holds the catalogue to. Run by hand after the documents change:
//
//   node scripts/harvest-quoted-texts.mjs path/to/doc-1.md path/to/doc-2.md …
//
// A quote counts only when it is tied to one listed key and one language:
//   - table rows whose first cell names the key(s) and whose header (or the
//     sentence before the table) names the language of each text column;
//   - a key in backticks followed (or followed by "reads", or for a pair by a
//     comma) by "Dutch" / "English" or by one quoted text, or a pair "Dutch" / "English" followed
//     by the key in brackets;
//   - tables that quote none of their texts give them bare, in columns named
//     for a language;
//   - keys given relative to a group named earlier in the same line or in the
//     sentence before a table (`tips.share` … `edit` "Change this share").
// The language of a lone quote comes from its words; a quote whose words do
// not tell is left out. A quote followed by "followed by" is the beginning of
// its text only.
import { readFileSync, writeFileSync } from 'node:fs'
import { basename, dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'

const output = join(dirname(fileURLToPath(import.meta.url)), '..', 'frontend', 'i18n', 'quotedTexts.json')

const files = process.argv.slice(2)
if (files.length === 0) {
  console.error('usage: node scripts/harvest-quoted-texts.mjs <document.md>…')
  process.exit(2)
}
const documents = files.map((path) => ({ name: basename(path), lines: readFileSync(path, 'utf8').split('\n') }))

// ---------------------------------------------------------------- listed keys

/** Every key the catalogue lists name: "`ns`, N keys:" then "- `group`: `a`, `b` {x}" lines. */
function listedKeys() {
  const keys = new Set()
  for (const { lines } of documents) {
    let namespace = null
    for (const line of lines) {
      const head = line.match(/^`([a-zA-Z]+)`, \d+ keys?:/)
      if (head) {
        namespace = head[1]
        continue
      }
      if (namespace === null) continue
      if (!line.startsWith('- ')) {
        if (line.trim() !== '') namespace = null
        continue
      }
      const body = line.slice(2)
      const group = body.match(/^`([^`]+)`: (?=`)/)
      const prefix = group ? `${namespace}.${group[1]}.` : `${namespace}.`
      const rest = group ? body.slice(group[0].length) : body
      for (const [, name] of rest.matchAll(/`([^`]+)`/g)) keys.add(prefix + name)
    }
  }
  return keys
}

const keys = listedKeys()
// Every proper beginning of a key: a namespace or a group.
const groups = new Set([...keys].flatMap((key) => key.split('.').slice(1).map((_, i) => key.split('.').slice(0, i + 1).join('.'))))

// ------------------------------------------------------------------ languages

const dutchWords = new Set(
  `de het een en van niet je jouw jij u wordt worden werd zijn op te met voor naar deze dit die dat er nog al of ook maar bij uit om zo wat wie waar hoe
  geen alle alles meer wilt wil kun kunt kan zal zullen gaat ga maakt maak toont toon opent open sluit kies zet haalt voegt laat houdt bewaart bewaar slaat sla
  zoekt zoek stuurt neemt verwijdert verwijderen weg terug stamboom stambomen persoon personen plaats plaatsen bron bronnen opgeslagen opslaan annuleren
  bestand bestanden naam nieuwe nieuw wijzigingen wijziging gegevens hier eerst later alleen nu over onder tussen zonder wanneer als dan wel toch zelf
  ander andere eigen jaar jaren datum leeftijd geboren overleden huwelijk kind kinderen ouders vader moeder partner broer zus feit feiten soort kaart
  tijdlijn boom venster paneel knop keuze lijst zoeken toevoegen sluiten terugzetten ongedaan gemaakt bezig mislukt gelukt geef typ vul vink sleep
  instellingen weergave tekst teksten ingetypte gekozen gevonden geselecteerde huidige vorige volgende eerdere latere kopie kopieën veiligheidskopie
  stap stappen klik druk toets sneltoets opnieuw welke welk waarin waarmee hem haar hun ze wij we ons onze mijn moet moeten mag mogen heeft hebben
  had hadden staat staan blijft blijven komt komen vergelijk vergelijkt samenvoegen samen overnemen deel delen gedeeld uitleg hulp zoals bijvoorbeeld
  computer schijf internet dienst geen één twee drie ja nee per elke elk iedere ieder open partner status data media map kind hub`.split(/\s+/),
)
const englishWords = new Set(
  `the a an and of not you your are be been was were this that these those with for to from on at or also but by out so what who where how no all
  more want can will does do makes make shows show opens closes close choose puts put removes remove adds add keeps keep saves searches search sends
  takes take deletes delete back tree trees person persons people place places source sources saved cancel file files folder name new changes change
  here first later only now over under between without when if then still own other year years date age born died marriage child children parents
  father mother brother sister fact facts kind card timeline window panel button choice list adding closing undo undone done busy failed succeeded give
  type fill tick drag settings view text texts typed chosen found selected current previous next earlier copy copies safety step steps click press
  key shortcut again which its his her their they we our my must may has have had stays stay comes come compare merge together share shared help
  such example disk service one two three yes per each every there it is open partner status data media map kind hub`.split(/\s+/),
)
// Words that both languages write the same way say nothing.
for (const word of dutchWords) if (englishWords.has(word)) {
  dutchWords.delete(word)
  englishWords.delete(word)
}

/** 'nl', 'en' or null when the words do not decide. */
function languageOf(text) {
  const words = text.toLowerCase().normalize('NFC').split(/[^a-zà-ÿ']+/).filter(Boolean)
  let nl = 0
  let en = 0
  for (const word of words) {
    if (dutchWords.has(word)) nl++
    if (englishWords.has(word)) en++
    if (/(ij|oe|aa|uu|sch)/.test(word) || /^(ge|ver|be|ont)\w{3,}(en|d|t)$/.test(word)) nl += 0.5
    if (/(ing|tion|ies|th|wh|ck)$|^(th|wh)/.test(word)) en += 0.5
  }
  if (nl > en && nl >= 1) return 'nl'
  if (en > nl && en >= 1) return 'en'
  return null
}

/** The language a header cell or a lead sentence names, if it names one. */
function namedLanguage(text) {
  const dutch = /\b(Dutch|nl)\b/.test(text)
  const english = /\b(English|en)\b/.test(text)
  const frisian = /\b(Frisian|fy)\b/.test(text)
  if (dutch + english + frisian !== 1) return null
  return dutch ? 'nl' : english ? 'en' : 'fy'
}

// --------------------------------------------------------------- collecting

const found = new Map() // key → lang → [{ text, begins, document, inCatalogue }]
const stats = new Map() // document → lang → keys tied there
const lone = [] // quotes whose language their words or their document must tell
const leftOut = []
const leaveOut = (what) => leftOut.push(what)
let swappedPairs = 0

function tie(document, inCatalogue, key, language, text, begins = false) {
  const byLanguage = found.get(key) ?? new Map()
  found.set(key, byLanguage)
  const quotes = byLanguage.get(language) ?? []
  byLanguage.set(language, quotes)
  quotes.push({ text, begins, document, inCatalogue })
  const counts = stats.get(document) ?? { nl: new Set(), en: new Set(), fy: new Set() }
  stats.set(document, counts)
  counts[language].add(key)
}

/** The full key a backticked name stands for, given the groups named before it. */
function resolve(name, prefixes) {
  if (keys.has(name)) return name
  for (let i = prefixes.length - 1; i >= 0; i--) if (keys.has(`${prefixes[i]}.${name}`)) return `${prefixes[i]}.${name}`
  return null
}

/** Groups a text names in backticks, in order; relative group names are joined to an earlier one. */
function groupsNamed(text, prefixes = []) {
  const named = [...prefixes]
  for (const [, name] of text.matchAll(/`([^`]+)`/g)) {
    // A bare namespace is too often also a store's or a table's name to serve.
    if (groups.has(name) && name.includes('.')) named.push(name)
    else for (let i = named.length - 1; i >= 0; i--) if (groups.has(`${named[i]}.${name}`)) {
      named.push(`${named[i]}.${name}`)
      break
    }
  }
  return named
}

function pairOrder(first, second) {
  if (languageOf(first) === 'en' && languageOf(second) === 'nl') {
    swappedPairs++
    return [second, first]
  }
  return [first, second]
}

function harvestLine(document, inCatalogue, line, leadPrefixes) {
  const pattern = /`([^`]+)`/g
  const prefixes = [...leadPrefixes]
  for (const match of line.matchAll(pattern)) {
    const end = match.index + match[0].length
    const key = resolve(match[1], prefixes)
    for (const group of groupsNamed(match[0], prefixes).slice(prefixes.length)) prefixes.push(group)
    if (key === null) continue
    // Siblings may follow by their last name alone: "`a.b.c`, `d`" names a.b.d.
    if (key === match[1]) prefixes.push(key.slice(0, key.lastIndexOf('.')))
    const before = line.slice(0, match.index)
    const after = line.slice(end)
    const pair = after.match(/^(:|,|\s+reads)?\s*\(?"([^"]*)"\s*\/\s*"([^"]*)"/)
    if (pair) {
      const [nl, en] = pairOrder(pair[2], pair[3])
      tie(document, inCatalogue, key, 'nl', nl)
      tie(document, inCatalogue, key, 'en', en)
      continue
    }
    const single = after.match(/^(?::|\s+reads)?\s*\(?"([^"]*)"(\s*followed by)?/)
    if (single) {
      const rest = after.slice(single[0].length)
      // Anything but a blank or a punctuation mark right after the closing mark
      // means the text holds quotation marks of its own, and where it ends
      // cannot be told; a comma and another quote mean a list of texts.
      if (/^[^\s.,;:)\]|]/u.test(rest) || /^,\s*"/.test(rest)) leaveOut(`${key}: "${single[1]}…`)
      else lone.push({ document, inCatalogue, key, text: single[1], begins: Boolean(single[2]) })
      continue
    }
    const pairBefore = before.match(/"([^"]*)"\s*\/\s*"([^"]*)"\s*\($/)
    if (pairBefore && after.startsWith(')')) {
      const [nl, en] = pairOrder(pairBefore[1], pairBefore[2])
      tie(document, inCatalogue, key, 'nl', nl)
      tie(document, inCatalogue, key, 'en', en)
    }
  }
}

const cellsOf = (row) => row.trim().replace(/^\|/, '').replace(/\|$/, '').split('|').map((cell) => cell.trim())
const quotesOf = (cell) => (/^"[^"]*"(,\s*"[^"]*")*$/.test(cell) ? [...cell.matchAll(/"([^"]*)"/g)].map((m) => m[1]) : null)

/** The keys a table's first cell names; ".b" after "`x.a`" stands for "x.b". */
function keysOfCell(cell, leadPrefixes) {
  const named = [...cell.matchAll(/`([^`]+)`/g)].map((m) => m[1])
  const under = cell.match(/^`[^`]+` under `([^`]+)`$/)
  if (under) return [resolve(named[0], [under[1]])]
  let previous = null
  return named.map((name) => {
    const key = name.startsWith('.') && previous ? resolve(previous.slice(0, previous.lastIndexOf('.')) + name, []) : resolve(name, leadPrefixes)
    previous = key
    return key
  })
}

function harvestTable(document, inCatalogue, header, rows, lead) {
  const leadLanguage = namedLanguage(lead)
  const leadPrefixes = groupsNamed(lead)
  if (!/^key\b/i.test(cellsOf(header)[0])) return false
  const columns = cellsOf(header).map((cell) => {
    if (/\bnl\s*\/\s*en\b/.test(cell)) return 'pair'
    if (/^(key|id)$/i.test(cell)) return null
    return namedLanguage(cell) ?? (/^(text|label|message)$/i.test(cell) ? leadLanguage ?? 'guess' : null)
  })
  if (!columns.some(Boolean)) return false
  // A table that quotes none of its texts gives them bare: then every cell of a
  // column named for a language is the text itself ("a, b" for two keys).
  // Where some cells are quoted, a bare cell describes its text instead.
  const textCells = rows.flatMap((row) => cellsOf(row).filter((_, i) => i > 0 && columns[i]))
  const bare = textCells.length > 0 && textCells.every((cell) => !quotesOf(cell) && !/^".*"$/.test(cell))
  for (const row of rows) {
    const cells = cellsOf(row)
    const rowKeys = keysOfCell(cells[0], leadPrefixes)
    if (rowKeys.length === 0 || rowKeys.includes(null) || /\bto\b/.test(cells[0].replace(/`[^`]+`/g, ''))) continue
    cells.forEach((cell, i) => {
      const language = columns[i]
      if (!language || i === 0) return
      if (language === 'pair') {
        const pair = cell.match(/^"([^"]*)"\s*\/\s*"([^"]*)"$/)
        if (pair && rowKeys.length === 1) {
          tie(document, inCatalogue, rowKeys[0], 'nl', pair[1])
          tie(document, inCatalogue, rowKeys[0], 'en', pair[2])
        }
        return
      }
      const texts = quotesOf(cell) ?? (bare && !cell.includes('`') ? (rowKeys.length === 1 ? [cell] : cell.split(', ')) : null)
      if (!texts || texts.length !== rowKeys.length) return
      rowKeys.forEach((key, k) => {
        if (language === 'guess') lone.push({ document, inCatalogue, key, text: texts[k], begins: false })
        else tie(document, inCatalogue, key, language, texts[k])
      })
    })
  }
  return true
}

for (const { name, lines } of documents) {
  let inCatalogue = false
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i]
    if (line.startsWith('# ')) inCatalogue = /catalogue/i.test(line)
    const isTable = line.startsWith('|') && /^\|[\s|:-]+\|$/.test(lines[i + 1]?.trim() ?? '')
    if (isTable) {
      let end = i + 2
      while (end < lines.length && lines[end].startsWith('|')) end++
      let start = i - 1
      while (start >= 0 && lines[start].trim() === '') start--
      const lead = start >= 0 ? lines[start] : ''
      if (harvestTable(name, inCatalogue, line, lines.slice(i + 2, end), lead)) {
        for (const row of lines.slice(i + 2, end)) harvestLine(name, inCatalogue, row, [])
        i = end - 1
        continue
      }
    }
    harvestLine(name, inCatalogue, line, [])
  }
}

// A lone quote takes the language its words tell. Where they do not tell, it
// takes its document's language: when at least twenty lone quotes of that
// document tell their language, all the same one, and nothing else in the
// document was tied to another language.
const told = new Map() // document → language → lone quotes whose words tell it
for (const quote of lone) {
  quote.language = languageOf(quote.text)
  if (quote.language === null) continue
  const counts = told.get(quote.document) ?? new Map()
  counts.set(quote.language, (counts.get(quote.language) ?? 0) + 1)
  told.set(quote.document, counts)
}
function documentLanguage(document) {
  const counts = told.get(document)
  if (!counts || counts.size !== 1) return null
  const [[language, count]] = counts
  const others = Object.entries(stats.get(document) ?? {}).filter(([other, keys]) => other !== language && keys.size > 0)
  return count >= 20 && others.length === 0 ? language : null
}
for (const quote of lone) {
  const language = quote.language ?? documentLanguage(quote.document)
  if (language === null) leaveOut(`${quote.key}: "${quote.text}" (language not told)`)
  else tie(quote.document, quote.inCatalogue, quote.key, language, quote.text, quote.begins)
}

// --------------------------------------------------------------- resolving

// Where quotes of one key and language differ, the section that describes the
// feature holds over the catalogue's own lists; a disagreement left after that
// is reported and the first quote kept.
const texts = {}
const beginnings = {}
const disagreements = []
for (const key of [...found.keys()].sort()) {
  for (const [language, quotes] of found.get(key)) {
    const exact = quotes.filter((q) => !q.begins)
    const preferred = exact.filter((q) => !q.inCatalogue).length > 0 ? exact.filter((q) => !q.inCatalogue) : exact
    const distinct = [...new Set(preferred.map((q) => q.text))]
    if (distinct.length > 1) disagreements.push({ key, language, texts: preferred.map((q) => `${q.document}: ${q.text}`) })
    if (distinct.length > 0) {
      texts[key] ??= {}
      texts[key][language] = distinct[0]
      const overruled = [...new Set(exact.filter((q) => q.inCatalogue && q.text !== distinct[0]).map((q) => q.text))]
      if (overruled.length > 0) disagreements.push({ key, language, kept: distinct[0], overruled })
    }
    for (const q of quotes.filter((q) => q.begins)) {
      beginnings[key] ??= {}
      beginnings[key][language] = q.text
    }
  }
}

writeFileSync(output, `${JSON.stringify({ texts, beginnings }, null, 2)}\n`)

const perLanguage = { nl: 0, en: 0, fy: 0 }
for (const byLanguage of Object.values(texts)) for (const language of Object.keys(byLanguage)) perLanguage[language]++
console.log(`keys with a quoted text: ${Object.keys(texts).length}; texts per language:`, perLanguage)
console.log('keys tied per document and language:')
for (const [document, counts] of stats) console.log(`  ${document}: nl ${counts.nl.size}, en ${counts.en.size}, fy ${counts.fy.size}`)
console.log(`left out: ${leftOut.length} quotes that cannot be tied to one key, language and whole text`)
if (process.env.VERBOSE) for (const what of leftOut) console.log(`  left out: ${what}`)
console.log(`pairs written English first: ${swappedPairs}`)
console.log(`disagreements: ${disagreements.length}`)
for (const d of disagreements) console.log(' ', JSON.stringify(d))
