// The ordered schema migrations of a tree database. Each text is sent as one batch
// together with its `schema_version` row, so a tree holds a migration whole or not
// at all. Texts are plain SQL with `--` comments and no semicolons inside quotes.

export interface SchemaMigration {
  version: number
  sql: string
}

const coreRecords = `
-- Tree bookkeeping
CREATE TABLE meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE branches (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  parent_branch_id TEXT,
  forked_at_seq INTEGER,
  created_at TEXT NOT NULL,
  note TEXT,
  status TEXT NOT NULL DEFAULT 'open'
);
-- The main line; later columns of branches take their defaults.
INSERT INTO branches VALUES ('main', 'main', NULL, NULL, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), NULL, 'open');

-- Persons and names
CREATE TABLE persons (
  id TEXT PRIMARY KEY,
  sex TEXT NOT NULL DEFAULT 'U',
  living INTEGER,
  stillborn INTEGER NOT NULL DEFAULT 0,
  privacy TEXT NOT NULL DEFAULT 'auto',
  exclude_from_checks INTEGER NOT NULL DEFAULT 0,
  gedcom_xref TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE names (
  id TEXT PRIMARY KEY,
  person_id TEXT NOT NULL REFERENCES persons(id) ON DELETE CASCADE,
  type TEXT NOT NULL DEFAULT 'birth',
  is_primary INTEGER NOT NULL DEFAULT 0,
  given TEXT,
  nickname TEXT,
  prefix TEXT,
  surname TEXT,
  suffix TEXT,
  patronymic TEXT,
  title TEXT,
  sort_as TEXT,
  certainty INTEGER NOT NULL DEFAULT 3,
  sort_order INTEGER NOT NULL DEFAULT 0
);

-- Families
CREATE TABLE relationships (
  id TEXT PRIMARY KEY,
  type TEXT NOT NULL DEFAULT 'marriage',
  person1_id TEXT REFERENCES persons(id) ON DELETE SET NULL,
  person2_id TEXT REFERENCES persons(id) ON DELETE SET NULL,
  certainty INTEGER NOT NULL DEFAULT 3,
  sort_order INTEGER NOT NULL DEFAULT 0,
  gedcom_xref TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE parent_child (
  id TEXT PRIMARY KEY,
  child_id TEXT NOT NULL REFERENCES persons(id) ON DELETE CASCADE,
  parent_id TEXT NOT NULL REFERENCES persons(id) ON DELETE CASCADE,
  type TEXT NOT NULL DEFAULT 'biological',
  relationship_id TEXT REFERENCES relationships(id) ON DELETE SET NULL,
  certainty INTEGER NOT NULL DEFAULT 3,
  child_order INTEGER NOT NULL DEFAULT 0,
  UNIQUE (child_id, parent_id)
);

-- Places, institutions and religions
CREATE TABLE places (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  parent_id TEXT REFERENCES places(id),
  type TEXT,
  sort_as TEXT,
  latitude REAL,
  longitude REAL,
  note TEXT
);
CREATE TABLE institutions (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  kind TEXT NOT NULL DEFAULT 'church',
  denomination TEXT,
  place_id TEXT REFERENCES places(id),
  from_year INTEGER,
  to_year INTEGER,
  note TEXT
);

-- Facts
CREATE TABLE facts (
  id TEXT PRIMARY KEY,
  owner_type TEXT NOT NULL,
  owner_id TEXT NOT NULL,
  type TEXT NOT NULL,
  custom_type TEXT,
  date_kind TEXT NOT NULL DEFAULT 'none',
  date1 TEXT,
  date2 TEXT,
  date_text TEXT,
  sort_date INTEGER,
  time TEXT,
  place_id TEXT REFERENCES places(id),
  address TEXT,
  institution_id TEXT REFERENCES institutions(id),
  religion_id TEXT,
  description TEXT,
  cause TEXT,
  age_text TEXT,
  certainty INTEGER NOT NULL DEFAULT 3,
  sort_order INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE fact_participants (
  id TEXT PRIMARY KEY,
  fact_id TEXT NOT NULL REFERENCES facts(id) ON DELETE CASCADE,
  person_id TEXT REFERENCES persons(id) ON DELETE SET NULL,
  name_text TEXT,
  role TEXT NOT NULL,
  relation_text TEXT,
  age_text TEXT,
  note TEXT,
  sort_order INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE person_religions (
  id TEXT PRIMARY KEY,
  person_id TEXT NOT NULL REFERENCES persons(id) ON DELETE CASCADE,
  religion_id TEXT NOT NULL,
  from_year INTEGER,
  to_year INTEGER,
  note TEXT,
  sort_order INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE religions (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  parent_id TEXT,
  is_builtin INTEGER NOT NULL DEFAULT 0
);

-- Sources and citations
CREATE TABLE sources (
  id TEXT PRIMARY KEY,
  title TEXT NOT NULL,
  author TEXT,
  publisher TEXT,
  abbreviation TEXT,
  repository TEXT,
  archive_ref TEXT,
  url TEXT,
  note TEXT,
  gedcom_xref TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE citations (
  id TEXT PRIMARY KEY,
  source_id TEXT NOT NULL REFERENCES sources(id) ON DELETE CASCADE,
  target_type TEXT NOT NULL,
  target_id TEXT NOT NULL,
  page TEXT,
  record_no TEXT,
  date_kind TEXT,
  date1 TEXT,
  quality INTEGER,
  text TEXT,
  url TEXT,
  sort_order INTEGER NOT NULL DEFAULT 0
);

-- Media, notes, links and todos
CREATE TABLE media (
  id TEXT PRIMARY KEY,
  file_name TEXT NOT NULL,
  original_name TEXT,
  mime TEXT,
  title TEXT,
  description TEXT,
  date_kind TEXT,
  date1 TEXT,
  publish INTEGER NOT NULL DEFAULT 1,
  width INTEGER,
  height INTEGER,
  hash TEXT,
  created_at TEXT NOT NULL
);
CREATE TABLE media_links (
  id TEXT PRIMARY KEY,
  media_id TEXT NOT NULL REFERENCES media(id) ON DELETE CASCADE,
  target_type TEXT NOT NULL,
  target_id TEXT NOT NULL,
  is_primary INTEGER NOT NULL DEFAULT 0,
  caption TEXT,
  sort_order INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE notes (
  id TEXT PRIMARY KEY,
  target_type TEXT NOT NULL,
  target_id TEXT NOT NULL,
  field TEXT,
  text TEXT NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE TABLE links (
  id TEXT PRIMARY KEY,
  target_type TEXT NOT NULL,
  target_id TEXT NOT NULL,
  url TEXT NOT NULL,
  title TEXT,
  description TEXT,
  image_media_id TEXT,
  provider TEXT,
  fetched_at TEXT,
  status INTEGER,
  sort_order INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE todos (
  id TEXT PRIMARY KEY,
  person_id TEXT REFERENCES persons(id) ON DELETE CASCADE,
  text TEXT NOT NULL,
  done INTEGER NOT NULL DEFAULT 0,
  priority INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  done_at TEXT
);

-- Groups and tool tables
CREATE TABLE groups (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  kind TEXT NOT NULL DEFAULT 'manual',
  query_json TEXT,
  color TEXT,
  created_at TEXT NOT NULL
);
CREATE TABLE group_members (
  group_id TEXT NOT NULL REFERENCES groups(id) ON DELETE CASCADE,
  person_id TEXT NOT NULL REFERENCES persons(id) ON DELETE CASCADE,
  PRIMARY KEY (group_id, person_id)
);
CREATE TABLE extensions (
  id TEXT PRIMARY KEY,
  target_type TEXT NOT NULL,
  target_id TEXT NOT NULL,
  tag TEXT NOT NULL,
  value TEXT,
  raw_lines TEXT NOT NULL,
  sort_order INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE name_variants (
  id TEXT PRIMARY KEY,
  kind TEXT NOT NULL,
  canonical TEXT NOT NULL,
  variant TEXT NOT NULL,
  is_builtin INTEGER NOT NULL DEFAULT 0,
  UNIQUE (kind, canonical, variant)
);
CREATE TABLE validation_exceptions (
  id TEXT PRIMARY KEY,
  rule_id TEXT NOT NULL,
  target_type TEXT NOT NULL,
  target_id TEXT NOT NULL,
  reason TEXT,
  created_at TEXT NOT NULL,
  UNIQUE (rule_id, target_type, target_id)
);
CREATE TABLE not_duplicates (
  person_a TEXT NOT NULL,
  person_b TEXT NOT NULL,
  PRIMARY KEY (person_a, person_b)
);

-- Change log and snapshots
CREATE TABLE changes (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  branch_id TEXT NOT NULL DEFAULT 'main',
  command_id TEXT NOT NULL,
  command_type TEXT NOT NULL,
  command_label TEXT NOT NULL,
  ts TEXT NOT NULL,
  table_name TEXT NOT NULL,
  row_id TEXT NOT NULL,
  op TEXT NOT NULL,
  before_json TEXT,
  after_json TEXT,
  undone INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE snapshots (
  id TEXT PRIMARY KEY,
  branch_id TEXT NOT NULL DEFAULT 'main',
  label TEXT NOT NULL,
  note TEXT,
  kind TEXT NOT NULL,
  last_seq INTEGER NOT NULL,
  created_at TEXT NOT NULL,
  app_version TEXT
);

-- Full-text index; diacritics do not count when matching
CREATE VIRTUAL TABLE search_index USING fts5(
  entity_type UNINDEXED,
  entity_id UNINDEXED,
  person_id UNINDEXED,
  field,
  content,
  tokenize='unicode61 remove_diacritics 2'
);

CREATE INDEX idx_names_person ON names(person_id);
CREATE INDEX idx_names_surname ON names(surname COLLATE NOCASE);
CREATE INDEX idx_parent_child_parent ON parent_child(parent_id);
CREATE INDEX idx_relationships_p1 ON relationships(person1_id);
CREATE INDEX idx_relationships_p2 ON relationships(person2_id);
CREATE INDEX idx_places_name ON places(name COLLATE NOCASE);
CREATE INDEX idx_facts_owner ON facts(owner_type, owner_id);
CREATE INDEX idx_facts_type ON facts(type);
CREATE INDEX idx_facts_sort ON facts(sort_date);
CREATE INDEX idx_participants_fact ON fact_participants(fact_id);
CREATE INDEX idx_participants_person ON fact_participants(person_id);
CREATE INDEX idx_person_religions_person ON person_religions(person_id);
CREATE INDEX idx_citations_target ON citations(target_type, target_id);
CREATE INDEX idx_citations_source ON citations(source_id);
CREATE INDEX idx_media_links_target ON media_links(target_type, target_id);
CREATE INDEX idx_media_links_media ON media_links(media_id);
CREATE INDEX idx_notes_target ON notes(target_type, target_id);
CREATE INDEX idx_todos_person ON todos(person_id);
CREATE INDEX idx_group_members_person ON group_members(person_id);
CREATE INDEX idx_variants_variant ON name_variants(kind, variant COLLATE NOCASE);
CREATE INDEX idx_changes_cmd ON changes(command_id);
CREATE INDEX idx_changes_row ON changes(table_name, row_id);
`

const aiLayer = `
-- Everything an AI feature produces is a proposal; these tables stay empty in a tree that never uses AI.
CREATE TABLE ai_runs (
  id TEXT PRIMARY KEY,
  feature TEXT NOT NULL,
  model TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'running',
  input_tokens INTEGER NOT NULL DEFAULT 0,
  output_tokens INTEGER NOT NULL DEFAULT 0,
  cost_eur REAL NOT NULL DEFAULT 0,
  error TEXT,
  created_at TEXT NOT NULL,
  finished_at TEXT
);
CREATE TABLE ai_proposals (
  id TEXT PRIMARY KEY,
  run_id TEXT,
  kind TEXT NOT NULL,
  target_type TEXT,
  target_id TEXT,
  payload_json TEXT NOT NULL,
  evidence_json TEXT,
  confidence REAL,
  explanation TEXT,
  status TEXT NOT NULL DEFAULT 'open',
  reject_reason TEXT,
  decided_at TEXT,
  created_at TEXT NOT NULL
);
CREATE TABLE ai_usage (
  id TEXT PRIMARY KEY,
  run_id TEXT,
  feature TEXT NOT NULL,
  model TEXT NOT NULL,
  input_tokens INTEGER NOT NULL DEFAULT 0,
  output_tokens INTEGER NOT NULL DEFAULT 0,
  cost_eur REAL NOT NULL DEFAULT 0,
  payload_hash TEXT NOT NULL,
  payload_json TEXT,
  created_at TEXT NOT NULL
);
CREATE TABLE ai_note_marks (
  id TEXT PRIMARY KEY,
  note_id TEXT NOT NULL,
  fragment_text TEXT NOT NULL,
  fragment_hash TEXT NOT NULL,
  span_start INTEGER,
  span_end INTEGER,
  proposal_id TEXT,
  created_at TEXT NOT NULL
);
CREATE TABLE ai_provenance (
  id TEXT PRIMARY KEY,
  change_id INTEGER NOT NULL,
  proposal_id TEXT,
  run_id TEXT,
  model TEXT NOT NULL,
  at TEXT NOT NULL
);
CREATE INDEX idx_ai_proposals_target ON ai_proposals(target_type, target_id);
CREATE INDEX idx_ai_proposals_status ON ai_proposals(status, kind);
CREATE INDEX idx_ai_usage_created ON ai_usage(created_at);
CREATE INDEX idx_ai_note_marks_note ON ai_note_marks(note_id);
CREATE INDEX idx_ai_provenance_change ON ai_provenance(change_id);
`

const placeCoordinateOrigin = `
ALTER TABLE places ADD COLUMN geo_source TEXT;
ALTER TABLE places ADD COLUMN geo_precision TEXT;
`

const changeSync = `
-- Existing change rows become 'local' through the default.
ALTER TABLE changes ADD COLUMN device_id TEXT;
ALTER TABLE changes ADD COLUMN author_id TEXT;
ALTER TABLE changes ADD COLUMN hub_seq INTEGER;
ALTER TABLE changes ADD COLUMN base_hub_seq INTEGER;
ALTER TABLE changes ADD COLUMN sync_state TEXT NOT NULL DEFAULT 'local';
ALTER TABLE changes ADD COLUMN ref_command_id TEXT;
CREATE INDEX idx_changes_sync ON changes(sync_state, branch_id, seq);
CREATE INDEX idx_changes_hub_seq ON changes(hub_seq);
`

const sharedBranches = `
-- Existing branches stay private.
ALTER TABLE branches ADD COLUMN shared INTEGER NOT NULL DEFAULT 0;
ALTER TABLE branches ADD COLUMN hub_branch_id TEXT;
ALTER TABLE branches ADD COLUMN forked_at_hub_seq INTEGER;
ALTER TABLE branches ADD COLUMN last_pulled_hub_seq INTEGER;
ALTER TABLE branches ADD COLUMN author_id TEXT;
CREATE UNIQUE INDEX idx_branches_hub ON branches(hub_branch_id) WHERE hub_branch_id IS NOT NULL;
CREATE INDEX idx_changes_branch_hub ON changes(branch_id, hub_seq);
`

const postalCode = `
ALTER TABLE facts ADD COLUMN postal_code TEXT;
`

const recordLookups = `
-- Reads of the shared records that would otherwise walk whole tables: uses of a
-- place or institution, sub-places, sources by title, media by age and content,
-- rows hanging on a record, and the vital facts the living test reads.
CREATE INDEX idx_facts_place ON facts(place_id);
CREATE INDEX idx_facts_institution ON facts(institution_id);
CREATE INDEX idx_facts_vital ON facts(type, owner_type, owner_id, date1);
CREATE INDEX idx_places_parent ON places(parent_id);
CREATE INDEX idx_institutions_place ON institutions(place_id);
CREATE INDEX idx_sources_title ON sources(title COLLATE NOCASE);
CREATE INDEX idx_media_created ON media(created_at);
CREATE INDEX idx_media_hash ON media(hash);
CREATE INDEX idx_links_target ON links(target_type, target_id);
CREATE INDEX idx_links_image ON links(image_media_id);
CREATE INDEX idx_extensions_target ON extensions(target_type, target_id);
`

const personListOrder = `
-- The person list: the list name of a person and the first fact of a vital group are
-- picked from an index in order, and the list sorted by name is read in index order.
CREATE INDEX idx_names_list_pick ON names(person_id, is_primary DESC, sort_order, id);
CREATE INDEX idx_names_list_order ON names(COALESCE(sort_as, surname) COLLATE NOCASE, given COLLATE NOCASE, person_id);
CREATE INDEX idx_facts_owner_order ON facts(owner_type, owner_id, sort_order, created_at, type, id);
`

const vitalFactsByOwner = `
-- The living test groups each person's vital facts; read in owner order they need no sort.
CREATE INDEX idx_facts_owner_vital ON facts(owner_type, owner_id, type, date1);
`

const searchIndexEntries = `
-- Refreshing the entries of a few records picks them by kind and id; the full-text
-- table cannot index those columns, so its content table is indexed instead.
CREATE INDEX idx_search_index_entity ON search_index_content(c0, c1);
`

const personListKeys = `
-- The person list's keys, derived from each person's list name and refreshed in every
-- batch that changes persons or names: the sort key, read in index order, and the
-- words a filter searches, given name, surname, nickname and prefix one per line.
CREATE TABLE person_list_keys (
  person_id TEXT PRIMARY KEY,
  name_key TEXT,
  given_key TEXT,
  words TEXT NOT NULL
);
CREATE INDEX idx_person_list_keys_order ON person_list_keys(name_key COLLATE NOCASE, given_key COLLATE NOCASE, person_id);
INSERT INTO person_list_keys (person_id, name_key, given_key, words)
SELECT p.id, COALESCE(n.sort_as, n.surname), n.given,
  COALESCE(n.given, '') || char(10) || COALESCE(n.surname, '') || char(10) || COALESCE(n.nickname, '') || char(10) || COALESCE(n.prefix, '')
FROM persons p LEFT JOIN names n ON n.id = (SELECT n2.id FROM names n2 WHERE n2.person_id = p.id ORDER BY n2.is_primary DESC, n2.sort_order LIMIT 1);
`

const vitalDateOrder = `
-- The list sorted by birth or death walks these in date order; walking all facts by
-- date instead passes every later death and occupation before the first birth.
CREATE INDEX idx_facts_birth_sort ON facts(sort_date) WHERE type = 'BIRT' AND owner_type = 'person';
CREATE INDEX idx_facts_death_sort ON facts(sort_date) WHERE type = 'DEAT' AND owner_type = 'person';
`

const personDateKeys = `
-- The list in the order of a vital date reads the date of each person's first fact of
-- the group from here, in index order, instead of finding that fact for every row it
-- passes; persons without the date have NULL. Derived rows, kept by the engine in the
-- batch that changes persons or their facts.
CREATE TABLE person_date_keys (
  person_id TEXT PRIMARY KEY,
  birth_key INTEGER,
  baptism_key INTEGER,
  death_key INTEGER,
  burial_key INTEGER
);
CREATE INDEX idx_person_date_keys_birth ON person_date_keys(birth_key, person_id);
CREATE INDEX idx_person_date_keys_baptism ON person_date_keys(baptism_key, person_id);
CREATE INDEX idx_person_date_keys_death ON person_date_keys(death_key, person_id);
CREATE INDEX idx_person_date_keys_burial ON person_date_keys(burial_key, person_id);
INSERT INTO person_date_keys (person_id, birth_key, baptism_key, death_key, burial_key)
SELECT p.id,
  (SELECT f.sort_date FROM facts f WHERE f.id = (SELECT f1.id FROM facts f1 WHERE f1.owner_type = 'person' AND f1.owner_id = p.id AND +f1.type IN ('BIRT') ORDER BY f1.sort_order, f1.created_at LIMIT 1)),
  (SELECT f.sort_date FROM facts f WHERE f.id = (SELECT f1.id FROM facts f1 WHERE f1.owner_type = 'person' AND f1.owner_id = p.id AND +f1.type IN ('BAPM', 'CHR', 'CHRA', 'BLES', 'BARM', 'BASM', 'FCOM', 'CONF') ORDER BY f1.sort_order, f1.created_at LIMIT 1)),
  (SELECT f.sort_date FROM facts f WHERE f.id = (SELECT f1.id FROM facts f1 WHERE f1.owner_type = 'person' AND f1.owner_id = p.id AND +f1.type IN ('DEAT') ORDER BY f1.sort_order, f1.created_at LIMIT 1)),
  (SELECT f.sort_date FROM facts f WHERE f.id = (SELECT f1.id FROM facts f1 WHERE f1.owner_type = 'person' AND f1.owner_id = p.id AND +f1.type IN ('BURI', 'CREM') ORDER BY f1.sort_order, f1.created_at LIMIT 1))
FROM persons p;
`

// The distinct given names and nicknames that similar-name search first reads come from
// a walk of these, as the surnames do from their own index, instead of a sort of every name.
const nameWordOrder = `
CREATE INDEX idx_names_given ON names(given COLLATE NOCASE);
CREATE INDEX idx_names_nickname ON names(nickname COLLATE NOCASE) WHERE nickname IS NOT NULL;
`

// The anniversaries calendar reads the births, deaths and marriages of one month
// ("____-MM-__") instead of walking all of them to test each date.
const calendarMonths = `
CREATE INDEX idx_facts_calendar_month ON facts(type, owner_type, substr(date1, 5, 4), owner_id) WHERE date_kind = 'exact' AND length(date1) = 10 AND type IN ('BIRT', 'DEAT', 'MARR');
`

// The map counts the placed facts per place and type by walking this in its order, every
// column it reads at hand, instead of reading the table and sorting the groups.
const placeTypeGroups = `
CREATE INDEX idx_facts_place_groups ON facts(place_id, type, owner_type, owner_id, date1) WHERE place_id IS NOT NULL;
`

// The list sorted by sex or by last change walks these from either end. Equal values go
// by ascending id in both directions, so each direction has its own index.
const personColumnOrders = `
CREATE INDEX idx_persons_sex_order ON persons(sex, id);
CREATE INDEX idx_persons_sex_order_desc ON persons(sex DESC, id);
CREATE INDEX idx_persons_updated_order ON persons(updated_at, id);
CREATE INDEX idx_persons_updated_order_desc ON persons(updated_at DESC, id);
`

const personOrderKeys = `
-- The list sorted by birth place or by number of children reads those from here, in
-- index order, instead of finding every person's birth or counting its children; a
-- person born nowhere known has NULL, and comes last in both directions. Derived rows,
-- kept by the engine in the batch that changes persons, their facts, places or children.
CREATE TABLE person_order_keys (
  person_id TEXT PRIMARY KEY,
  birth_place TEXT,
  child_count INTEGER NOT NULL
);
INSERT INTO person_order_keys (person_id, birth_place, child_count)
SELECT p.id,
  (SELECT bp.name FROM places bp WHERE bp.id = (SELECT f1.place_id FROM facts f1 WHERE f1.owner_type = 'person' AND f1.owner_id = p.id AND +f1.type IN ('BIRT') ORDER BY f1.sort_order, f1.created_at, f1.type, f1.id LIMIT 1)),
  (SELECT COUNT(*) FROM parent_child pc WHERE pc.parent_id = p.id)
FROM persons p;
CREATE INDEX idx_person_order_keys_place ON person_order_keys(birth_place IS NULL, birth_place COLLATE NOCASE, person_id);
CREATE INDEX idx_person_order_keys_place_desc ON person_order_keys(birth_place IS NULL, birth_place COLLATE NOCASE DESC, person_id);
CREATE INDEX idx_person_order_keys_children ON person_order_keys(child_count, person_id);
CREATE INDEX idx_person_order_keys_children_desc ON person_order_keys(child_count DESC, person_id);
`

// The list in the order of a vital date walks one of these from either end: undated
// persons last in both directions and equal dates by ascending id, so each direction
// has its own index, and no page needs to count the dated persons to find the undated.
const personDateOrders = `
CREATE INDEX idx_person_date_keys_birth_order ON person_date_keys(birth_key IS NULL, birth_key, person_id);
CREATE INDEX idx_person_date_keys_birth_order_desc ON person_date_keys(birth_key IS NULL, birth_key DESC, person_id);
CREATE INDEX idx_person_date_keys_baptism_order ON person_date_keys(baptism_key IS NULL, baptism_key, person_id);
CREATE INDEX idx_person_date_keys_baptism_order_desc ON person_date_keys(baptism_key IS NULL, baptism_key DESC, person_id);
CREATE INDEX idx_person_date_keys_death_order ON person_date_keys(death_key IS NULL, death_key, person_id);
CREATE INDEX idx_person_date_keys_death_order_desc ON person_date_keys(death_key IS NULL, death_key DESC, person_id);
CREATE INDEX idx_person_date_keys_burial_order ON person_date_keys(burial_key IS NULL, burial_key, person_id);
CREATE INDEX idx_person_date_keys_burial_order_desc ON person_date_keys(burial_key IS NULL, burial_key DESC, person_id);
`

// A search's short word is its most common kind, and begins the most words: for each such
// word FTS5 gathers the entries of every word it begins, whole, in every query and in every
// part of a search ranked in parts. With the beginnings of one to three letters indexed, each
// is one list, walked from where a part begins. FTS5 takes no new option on a table it
// has, so the index is made anew from its own entries, each under its own rowid.
const searchIndexPrefixes = `
ALTER TABLE search_index RENAME TO search_index_before_prefixes;
CREATE VIRTUAL TABLE search_index USING fts5(
  entity_type UNINDEXED,
  entity_id UNINDEXED,
  person_id UNINDEXED,
  field,
  content,
  prefix='1 2 3',
  tokenize='unicode61 remove_diacritics 2'
);
INSERT INTO search_index (rowid, entity_type, entity_id, person_id, field, content)
SELECT rowid, entity_type, entity_id, person_id, field, content FROM search_index_before_prefixes ORDER BY rowid;
DROP TABLE search_index_before_prefixes;
CREATE INDEX idx_search_index_entity ON search_index_content(c0, c1);
`

export const schemaMigrations: readonly SchemaMigration[] = [
  { version: 1, sql: coreRecords },
  { version: 2, sql: aiLayer },
  { version: 3, sql: placeCoordinateOrigin },
  { version: 4, sql: changeSync },
  { version: 5, sql: sharedBranches },
  { version: 6, sql: postalCode },
  { version: 7, sql: recordLookups },
  { version: 8, sql: personListOrder },
  { version: 9, sql: vitalFactsByOwner },
  { version: 10, sql: searchIndexEntries },
  { version: 11, sql: personListKeys },
  { version: 12, sql: vitalDateOrder },
  { version: 13, sql: personDateKeys },
  { version: 14, sql: nameWordOrder },
  { version: 15, sql: calendarMonths },
  { version: 16, sql: placeTypeGroups },
  { version: 17, sql: personColumnOrders },
  { version: 18, sql: personOrderKeys },
  { version: 19, sql: personDateOrders },
  { version: 20, sql: searchIndexPrefixes },
]

export const latestSchemaVersion = schemaMigrations[schemaMigrations.length - 1].version
