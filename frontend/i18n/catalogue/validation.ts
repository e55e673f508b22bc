import { defineNamespace } from '../namespace'

export default defineNamespace({
  nl: {
    tabTitle: 'Meldingen',
    title: 'Controles',
    rulesTitle: 'Regels',
    summary: { error: '{n} fout | {n} fouten', warning: '{n} waarschuwing | {n} waarschuwingen', info: '{n} opmerking | {n} opmerkingen' },
    level: 'Niveau',
    rule: 'Regel',
    allLevels: 'Alle niveaus',
    allRules: 'Alle regels',
    showIgnored: 'Toon genegeerd',
    recheck: 'Opnieuw controleren',
    checking: 'Bezig met controleren…',
    none: 'Geen bevindingen.',
    more: 'Nog {n} tonen',
    ignore: 'Negeren',
    ignoreForPerson: 'Negeer voor deze persoon',
    setRule: 'Regel instellen',
    moreFindings: 'nog {n}',
    restore: 'Herstellen',
    reason: 'Reden (optioneel)',
    profile: 'Profiel',
    export: 'Profiel exporteren',
    exportName: 'Geëxporteerd profiel',
    exported: '{name} opgeslagen',
    import: 'Profiel importeren',
    imported: 'Regels geïmporteerd',
    badProfile: 'Dit is geen regelprofiel',
    custom: 'Eigen regels',
    addCustom: 'Regel toevoegen',
    customEmpty: 'Nog geen eigen regels.',
    customName: 'Eigen regel {n}',
    customLabel: 'Naam van de regel',
    fieldA: 'Veld A',
    fieldB: 'Veld B',
    op: 'Vergelijking',
    value: 'Waarde',
    removeCustom: 'Regel verwijderen',
    levels: {
      error: 'Fout',
      warning: 'Waarschuwing',
      info: 'Opmerking',
      off: 'Uit',
    },
    categories: {
      dates: 'Data',
      family: 'Familie',
      facts: 'Gebeurtenissen',
      completeness: 'Volledigheid',
    },
    fields: {
      birth: 'Geboorte',
      baptism: 'Doop',
      death: 'Overlijden',
      burial: 'Begraven',
      marriage: 'Huwelijk',
      divorce: 'Scheiding',
    },
    ops: {
      before: 'ligt vóór',
      after: 'ligt na',
      diffYearsMin: 'minstens (jaren) na',
      diffYearsMax: 'hoogstens (jaren) na',
    },
    rules: {
      date: {
        order: {
          vitals: 'Volgorde van geboorte, doop, overlijden en begraven',
        },
        future: 'Datum in de toekomst',
        incomplete: 'Onvolledige datum',
      },
      parent: {
        age: {
          mother: {
            min: 'Moeder te jong',
            max: 'Moeder te oud',
          },
          father: {
            min: 'Vader te jong',
            max: 'Vader te oud',
          },
        },
      },
      child: {
        after: {
          mother: {
            death: 'Kind geboren na overlijden moeder',
          },
          father: {
            death: 'Kind geboren na overlijden vader',
          },
        },
      },
      marriage: {
        age: {
          min: 'Minimumleeftijd huwelijk',
        },
        after: {
          death: 'Huwelijk na overlijden',
        },
        before: {
          birth: 'Huwelijk vóór geboorte',
        },
      },
      death: {
        before: {
          last: {
            fact: 'Overlijden vóór laatste gebeurtenis',
          },
        },
      },
      age: {
        max: 'Maximumleeftijd',
      },
      relationships: {
        overlap: 'Overlappende relaties',
      },
      divorce: {
        before: {
          marriage: 'Scheiding vóór huwelijk',
        },
      },
      witness: {
        alive: 'Getuige leefde nog',
        age: {
          min: 'Minimumleeftijd getuige',
        },
      },
      parents: {
        too: {
          many: {
            biological: 'Te veel biologische ouders',
          },
        },
      },
      cycle: {
        detected: 'Cirkel in de afstamming',
      },
      sex: {
        vs: {
          role: 'Geslacht en rol',
        },
      },
      fields: {
        required: 'Verplichte velden',
      },
      fact: {
        missing: {
          source: 'Gebeurtenis zonder bron',
        },
      },
      registration: {
        vs: {
          event: 'Aangifte en gebeurtenis',
        },
      },
      person: {
        isolated: 'Persoon zonder relaties',
      },
    },
    msg: {
      date: {
        order: {
          vitals: '{b} komt vóór {a}',
        },
        future: 'De datum van {type} ligt in de toekomst',
        incomplete: 'De datum van {field} is niet volledig',
      },
      parent: {
        age: {
          mother: {
            min: 'Moeder {parent} was {years} bij de geboorte (minimaal {limit})',
            max: 'Moeder {parent} was {years} bij de geboorte (maximaal {limit})',
          },
          father: {
            min: 'Vader {parent} was {years} bij de geboorte (minimaal {limit})',
            max: 'Vader {parent} was {years} bij de geboorte (maximaal {limit})',
          },
        },
      },
      child: {
        after: {
          mother: {
            death: 'Geboren na het overlijden van moeder {parent}',
          },
          father: {
            death: 'Geboren meer dan negen maanden na het overlijden van vader {parent}',
          },
        },
      },
      marriage: {
        age: {
          min: '{person} was {years} bij het huwelijk (minimaal {limit})',
        },
        after: {
          death: 'Huwelijk na het overlijden van {person}',
        },
        before: {
          birth: 'Huwelijk vóór de geboorte van {person}',
        },
      },
      death: {
        before: {
          last: {
            fact: 'Overleden vóór de gebeurtenis {type}',
          },
        },
      },
      age: {
        max: 'Leeftijd {years} is hoger dan {limit}',
      },
      relationships: {
        overlap: '{person} heeft overlappende relaties',
      },
      divorce: {
        before: {
          marriage: 'Scheiding vóór het huwelijk',
        },
      },
      witness: {
        alive: 'Getuige {witness} leefde niet meer bij {type}',
        age: {
          min: 'Getuige {witness} was {years} (minimaal {limit})',
        },
      },
      parents: {
        too: {
          many: {
            biological: '{n} biologische ouders',
          },
        },
      },
      cycle: {
        detected: 'Deze persoon is zijn eigen voorouder',
      },
      sex: {
        vs: {
          role: 'Het geslacht ({sex}) past niet bij de rol in de familie',
        },
      },
      fields: {
        required: 'Verplicht veld ontbreekt: {field}',
      },
      fact: {
        missing: {
          source: '{type} heeft geen bron',
        },
      },
      registration: {
        vs: {
          event: 'De registratie ligt meer dan {days} dagen van de gebeurtenis',
        },
      },
      person: {
        isolated: 'Deze persoon heeft geen relaties',
      },
      custom: '{name}: {a} / {b} ({value})',
    },
  },
  en: {
    tabTitle: 'Issues',
    title: 'Checks',
    rulesTitle: 'Rules',
    summary: { error: '{n} error | {n} errors', warning: '{n} warning | {n} warnings', info: '{n} note | {n} notes' },
    level: 'Level',
    rule: 'Rule',
    allLevels: 'All levels',
    allRules: 'All rules',
    showIgnored: 'Show ignored',
    recheck: 'Check again',
    checking: 'Checking…',
    none: 'No findings.',
    more: 'Show {n} more',
    ignore: 'Ignore',
    ignoreForPerson: 'Ignore for this person',
    setRule: 'Set rule',
    moreFindings: '{n} more',
    restore: 'Restore',
    reason: 'Reason (optional)',
    profile: 'Profile',
    export: 'Export profile',
    exportName: 'Exported profile',
    exported: '{name} saved',
    import: 'Import profile',
    imported: 'Rules imported',
    badProfile: 'This is not a rule profile',
    custom: 'Custom rules',
    addCustom: 'Add rule',
    customEmpty: 'No custom rules yet.',
    customName: 'Custom rule {n}',
    customLabel: 'Name of the rule',
    fieldA: 'Field A',
    fieldB: 'Field B',
    op: 'Comparison',
    value: 'Value',
    removeCustom: 'Remove rule',
    levels: {
      error: 'Error',
      warning: 'Warning',
      info: 'Note',
      off: 'Off',
    },
    categories: {
      dates: 'Dates',
      family: 'Family',
      facts: 'Events',
      completeness: 'Completeness',
    },
    fields: {
      birth: 'Birth',
      baptism: 'Baptism',
      death: 'Death',
      burial: 'Burial',
      marriage: 'Marriage',
      divorce: 'Divorce',
    },
    ops: {
      before: 'is before',
      after: 'is after',
      diffYearsMin: 'at least (years) after',
      diffYearsMax: 'at most (years) after',
    },
    rules: {
      date: {
        order: {
          vitals: 'Order of birth, baptism, death and burial',
        },
        future: 'Date in the future',
        incomplete: 'Incomplete date',
      },
      parent: {
        age: {
          mother: {
            min: 'Mother too young',
            max: 'Mother too old',
          },
          father: {
            min: 'Father too young',
            max: 'Father too old',
          },
        },
      },
      child: {
        after: {
          mother: {
            death: "Child born after the mother's death",
          },
          father: {
            death: "Child born after the father's death",
          },
        },
      },
      marriage: {
        age: {
          min: 'Minimum age at marriage',
        },
        after: {
          death: 'Marriage after death',
        },
        before: {
          birth: 'Marriage before birth',
        },
      },
      death: {
        before: {
          last: {
            fact: 'Death before the last event',
          },
        },
      },
      age: {
        max: 'Maximum age',
      },
      relationships: {
        overlap: 'Overlapping relationships',
      },
      divorce: {
        before: {
          marriage: 'Divorce before marriage',
        },
      },
      witness: {
        alive: 'Witness alive',
        age: {
          min: 'Minimum witness age',
        },
      },
      parents: {
        too: {
          many: {
            biological: 'Too many biological parents',
          },
        },
      },
      cycle: {
        detected: 'Cycle in the ancestry',
      },
      sex: {
        vs: {
          role: 'Sex and role',
        },
      },
      fields: {
        required: 'Required fields',
      },
      fact: {
        missing: {
          source: 'Event without source',
        },
      },
      registration: {
        vs: {
          event: 'Registration and event',
        },
      },
      person: {
        isolated: 'Person without relationships',
      },
    },
    msg: {
      date: {
        order: {
          vitals: '{b} is before {a}',
        },
        future: 'The date of {type} is in the future',
        incomplete: 'The date of {field} is incomplete',
      },
      parent: {
        age: {
          mother: {
            min: 'Mother {parent} was {years} at the birth (minimum {limit})',
            max: 'Mother {parent} was {years} at the birth (maximum {limit})',
          },
          father: {
            min: 'Father {parent} was {years} at the birth (minimum {limit})',
            max: 'Father {parent} was {years} at the birth (maximum {limit})',
          },
        },
      },
      child: {
        after: {
          mother: {
            death: 'Born after the death of mother {parent}',
          },
          father: {
            death: 'Born more than nine months after the death of father {parent}',
          },
        },
      },
      marriage: {
        age: {
          min: '{person} was {years} at the marriage (minimum {limit})',
        },
        after: {
          death: 'Marriage after the death of {person}',
        },
        before: {
          birth: 'Marriage before the birth of {person}',
        },
      },
      death: {
        before: {
          last: {
            fact: 'Died before the event {type}',
          },
        },
      },
      age: {
        max: 'Age {years} is above {limit}',
      },
      relationships: {
        overlap: '{person} has overlapping relationships',
      },
      divorce: {
        before: {
          marriage: 'Divorce before the marriage',
        },
      },
      witness: {
        alive: 'Witness {witness} was no longer alive at {type}',
        age: {
          min: 'Witness {witness} was {years} (minimum {limit})',
        },
      },
      parents: {
        too: {
          many: {
            biological: '{n} biological parents',
          },
        },
      },
      cycle: {
        detected: 'This person is their own ancestor',
      },
      sex: {
        vs: {
          role: 'The sex ({sex}) does not fit the role in the family',
        },
      },
      fields: {
        required: 'Required field missing: {field}',
      },
      fact: {
        missing: {
          source: '{type} has no source',
        },
      },
      registration: {
        vs: {
          event: 'The registration is more than {days} days from the event',
        },
      },
      person: {
        isolated: 'This person has no relationships',
      },
      custom: '{name}: {a} / {b} ({value})',
    },
  },
  fy: {
    tabTitle: 'Meldingen',
    title: 'Kontrôles',
    rulesTitle: 'Regels',
    summary: { error: '{n} flater | {n} flaters', warning: '{n} warskôging | {n} warskôgingen', info: '{n} opmerking | {n} opmerkings' },
    level: 'Nivo',
    rule: 'Regel',
    allLevels: "Alle nivo's",
    allRules: 'Alle regels',
    showIgnored: 'Negearre sjen litte',
    recheck: 'Opnij kontrolearje',
    checking: 'Dwaande mei kontrolearjen…',
    none: 'Gjin befinings.',
    more: 'Noch {n} sjen litte',
    ignore: 'Negearje',
    ignoreForPerson: 'Negearje foar dizze persoan',
    setRule: 'Regel ynstelle',
    moreFindings: 'noch {n}',
    restore: 'Weromsette',
    reason: 'Reden (opsjoneel)',
    profile: 'Profyl',
    export: 'Profyl eksportearje',
    exportName: 'Eksportearre profyl',
    exported: '{name} bewarre',
    import: 'Profyl ymportearje',
    imported: 'Regels ymportearre',
    badProfile: 'Dit is gjin regelprofyl',
    custom: 'Eigen regels',
    addCustom: 'Regel tafoegje',
    customEmpty: 'Noch gjin eigen regels.',
    customName: 'Eigen regel {n}',
    customLabel: 'Namme fan de regel',
    fieldA: 'Fjild A',
    fieldB: 'Fjild B',
    op: 'Ferliking',
    value: 'Wearde',
    removeCustom: 'Regel fuortsmite',
    levels: {
      error: 'Flater',
      warning: 'Warskôging',
      info: 'Opmerking',
      off: 'Út',
    },
    categories: {
      dates: 'Datums',
      family: 'Famylje',
      facts: 'Barrens',
      completeness: 'Folsleinens',
    },
    fields: {
      birth: 'Berte',
      baptism: 'Doop',
      death: 'Ferstjerren',
      burial: 'Begraffenis',
      marriage: 'Houlik',
      divorce: 'Skieding',
    },
    ops: {
      before: 'leit foar',
      after: 'leit nei',
      diffYearsMin: 'minstens (jierren) nei',
      diffYearsMax: 'heechstens (jierren) nei',
    },
    rules: {
      date: {
        order: {
          vitals: 'Folchoarder fan berte, doop, ferstjerren en begraffenis',
        },
        future: 'Datum yn de takomst',
        incomplete: 'Ûnfolsleine datum',
      },
      parent: {
        age: {
          mother: {
            min: 'Mem te jong',
            max: 'Mem te âld',
          },
          father: {
            min: 'Heit te jong',
            max: 'Heit te âld',
          },
        },
      },
      child: {
        after: {
          mother: {
            death: 'Bern berne nei ferstjerren mem',
          },
          father: {
            death: 'Bern berne nei ferstjerren heit',
          },
        },
      },
      marriage: {
        age: {
          min: 'Minimumleeftyd houlik',
        },
        after: {
          death: 'Houlik nei ferstjerren',
        },
        before: {
          birth: 'Houlik foar berte',
        },
      },
      death: {
        before: {
          last: {
            fact: 'Ferstjerren foar lêste barren',
          },
        },
      },
      age: {
        max: 'Maksimumleeftyd',
      },
      relationships: {
        overlap: 'Oerlappende relaasjes',
      },
      divorce: {
        before: {
          marriage: 'Skieding foar houlik',
        },
      },
      witness: {
        alive: 'Tsjûge wie noch yn libben',
        age: {
          min: 'Minimumleeftyd tsjûge',
        },
      },
      parents: {
        too: {
          many: {
            biological: 'Te folle biologyske âlden',
          },
        },
      },
      cycle: {
        detected: 'Sirkel yn de ôfstamming',
      },
      sex: {
        vs: {
          role: 'Geslacht en rol',
        },
      },
      fields: {
        required: 'Ferplichte fjilden',
      },
      fact: {
        missing: {
          source: 'Barren sûnder boarne',
        },
      },
      registration: {
        vs: {
          event: 'Oanjefte en barren',
        },
      },
      person: {
        isolated: 'Persoan sûnder relaasjes',
      },
    },
    msg: {
      date: {
        order: {
          vitals: '{b} komt foar {a}',
        },
        future: 'De datum fan {type} leit yn de takomst',
        incomplete: 'De datum fan {field} is net folslein',
      },
      parent: {
        age: {
          mother: {
            min: 'Mem {parent} wie {years} by de berte (minimaal {limit})',
            max: 'Mem {parent} wie {years} by de berte (maksimaal {limit})',
          },
          father: {
            min: 'Heit {parent} wie {years} by de berte (minimaal {limit})',
            max: 'Heit {parent} wie {years} by de berte (maksimaal {limit})',
          },
        },
      },
      child: {
        after: {
          mother: {
            death: 'Berne nei it ferstjerren fan mem {parent}',
          },
          father: {
            death: 'Berne mear as njoggen moanne nei it ferstjerren fan heit {parent}',
          },
        },
      },
      marriage: {
        age: {
          min: '{person} wie {years} by it houlik (minimaal {limit})',
        },
        after: {
          death: 'Houlik nei it ferstjerren fan {person}',
        },
        before: {
          birth: 'Houlik foar de berte fan {person}',
        },
      },
      death: {
        before: {
          last: {
            fact: 'Ferstoarn foar it barren {type}',
          },
        },
      },
      age: {
        max: 'Leeftyd {years} is heger as {limit}',
      },
      relationships: {
        overlap: '{person} hat oerlappende relaasjes',
      },
      divorce: {
        before: {
          marriage: 'Skieding foar it houlik',
        },
      },
      witness: {
        alive: 'Tsjûge {witness} wie net mear yn libben by {type}',
        age: {
          min: 'Tsjûge {witness} wie {years} (minimaal {limit})',
        },
      },
      parents: {
        too: {
          many: {
            biological: '{n} biologyske âlden',
          },
        },
      },
      cycle: {
        detected: 'Dizze persoan is syn eigen foarâlder',
      },
      sex: {
        vs: {
          role: 'It geslacht ({sex}) past net by de rol yn de famylje',
        },
      },
      fields: {
        required: 'Ferplicht fjild ûntbrekt: {field}',
      },
      fact: {
        missing: {
          source: '{type} hat gjin boarne',
        },
      },
      registration: {
        vs: {
          event: 'De registraasje leit mear as {days} dagen fan it barren',
        },
      },
      person: {
        isolated: 'Dizze persoan hat gjin relaasjes',
      },
      custom: '{name}: {a} / {b} ({value})',
    },
  },
})
