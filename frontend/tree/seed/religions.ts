// The built-in religions with fixed ids and Dutch names; parents come before their children.

export interface BuiltinReligion {
  id: string
  name: string
  parentId: string | null
}

const rows: [id: string, name: string, parentId: string | null][] = [
  ['christian', 'Christendom', null],
  ['catholic', 'Rooms-katholiek', 'christian'],
  ['orthodox-christian', 'Orthodox', 'christian'],
  ['protestant', 'Protestants', 'christian'],
  ['dutch-reformed', 'Nederlands Hervormd', 'protestant'],
  ['gereformeerd', 'Gereformeerd', 'protestant'],
  ['gereformeerd-vrijgemaakt', 'Gereformeerd vrijgemaakt', 'gereformeerd'],
  ['christelijk-gereformeerd', 'Christelijk Gereformeerd', 'protestant'],
  ['lutheran', 'Evangelisch-Luthers', 'protestant'],
  ['remonstrant', 'Remonstrants', 'protestant'],
  ['doopsgezind', 'Doopsgezind', 'protestant'],
  ['walloon', 'Waals Hervormd', 'protestant'],
  ['anglican', 'Anglicaans', 'protestant'],
  ['methodist', 'Methodistisch', 'protestant'],
  ['baptist', 'Baptistisch', 'protestant'],
  ['pentecostal', 'Pinkster', 'protestant'],
  ['evangelical', 'Evangelisch', 'protestant'],
  ['adventist', 'Adventistisch', 'protestant'],
  ['old-catholic', 'Oud-Katholiek', 'christian'],
  ['jehovah', "Jehova's getuigen", 'christian'],
  ['mormon', 'Mormoons (HLD)', 'christian'],
  ['apostolic', 'Apostolisch', 'christian'],
  ['herstelde-apostolisch', 'Hersteld Apostolisch Zendingsgenootschap', 'apostolic'],
  ['moravian', 'Hernhutter', 'protestant'],
  ['salvation-army', 'Leger des Heils', 'protestant'],
  ['jewish', 'Joods', null],
  ['ashkenazi', 'Asjkenazisch', 'jewish'],
  ['sephardi', 'Sefardisch', 'jewish'],
  ['liberal-jewish', 'Liberaal Joods', 'jewish'],
  ['islam', 'Islam', null],
  ['sunni', 'Soennitisch', 'islam'],
  ['shia', 'Sjiitisch', 'islam'],
  ['alevi', 'Alevitisch', 'islam'],
  ['ahmadiyya', 'Ahmadiyya', 'islam'],
  ['hindu', 'Hindoeïsme', null],
  ['buddhist', 'Boeddhisme', null],
  ['sikh', 'Sikhisme', null],
  ['humanist', 'Humanisme', null],
  ['none', 'Geen kerkelijke gezindte', null],
  ['agnostic', 'Agnostisch', null],
  ['unknown', 'Onbekend', null],
  ['other', 'Overig', null],
]

export const builtinReligions: readonly BuiltinReligion[] = rows.map(([id, name, parentId]) => ({ id, name, parentId }))
