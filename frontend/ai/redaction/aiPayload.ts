// The two ways text leaves for an AI provider: a structured payload about persons and
// facts, or a feature's own text redacted as a whole. Both load the registry of the
// whole tree afresh, so a name is caught wherever it stands.
import { privacyRules, type PrivacyRules } from '@/records/privacy'
import { emptyPayloadStats, type AiPayloadMapping, type AiPayloadStats } from './payloadMapping'
import { emptyProtectionRegistry, type ProtectionRegistry } from './protectionRegistry'
import { loadPayloadRecords } from './queries/loadPayloadRecords'
import { loadProtectionRegistry, type RegistryDb } from './queries/loadProtectionRegistry'
import { Redactor, type RedactionMode } from './redactor'
import { sealPayload, type SealedPayload } from './sealedPayload'
import { structuredPayload } from './structuredPayload'

export interface RedactionOptions {
  mode?: RedactionMode
  now?: Date
  rules?: PrivacyRules
}

export interface RedactedPayload {
  payload: SealedPayload
  mapping: AiPayloadMapping
  stats: AiPayloadStats
}

/** The thresholds of the living test for AI: given, or those of the report settings; redaction is never off. */
export const privacyRulesForAi = privacyRules

async function registryFor(db: RegistryDb, options: RedactionOptions): Promise<ProtectionRegistry> {
  const rules = await privacyRulesForAi(db, options)
  return loadProtectionRegistry(db, rules, options.now ?? new Date())
}

async function redactorFor(db: RegistryDb, options: RedactionOptions): Promise<Redactor> {
  return new Redactor(await registryFor(db, options), options.mode)
}

function scrubbed(redactor: Redactor, text: string): RedactedPayload {
  return {
    payload: sealPayload(redactor.scrub(text) ?? ''),
    mapping: { pseudonyms: Object.fromEntries(redactor.pseudonyms), persons: {}, facts: {} },
    stats: emptyPayloadStats(),
  }
}

export async function buildAiPayload(
  db: RegistryDb,
  about: { personIds?: readonly string[]; factIds?: readonly string[] },
  options: RedactionOptions = {},
): Promise<RedactedPayload> {
  const redactor = await redactorFor(db, options)
  const records = await loadPayloadRecords(db, about.personIds ?? [], about.factIds ?? [])
  const built = structuredPayload(records, redactor)
  return {
    payload: sealPayload(built.text),
    mapping: { pseudonyms: Object.fromEntries(redactor.pseudonyms), persons: built.persons, facts: built.facts },
    stats: built.stats,
  }
}

/** What a feature sets around a structured payload: its own text goes through `scrub`. */
export interface PayloadWrapping {
  scrub: (text: string) => string
  /** The payload's own JSON: `persons` and, for facts of relationships, `facts`. */
  structured: Record<string, unknown>
  /** Payload reference ("P1" …) to person id. */
  personRefs: Readonly<Record<string, string>>
}

/**
 * A structured payload inside a feature's own JSON text. The feature's text and the
 * persons share one set of pseudonyms, so one pseudonym never stands for two names.
 */
export async function buildWrappedAiPayload(
  db: RegistryDb,
  about: { personIds?: readonly string[]; factIds?: readonly string[] },
  wrap: (wrapping: PayloadWrapping) => unknown,
  options: RedactionOptions = {},
): Promise<RedactedPayload> {
  const redactor = await redactorFor(db, options)
  const records = await loadPayloadRecords(db, about.personIds ?? [], about.factIds ?? [])
  const built = structuredPayload(records, redactor)
  const scrub = (text: string) => redactor.scrub(text) ?? ''
  const text = JSON.stringify(wrap({ scrub, structured: JSON.parse(built.text) as Record<string, unknown>, personRefs: built.persons }))
  return {
    payload: sealPayload(text),
    mapping: { pseudonyms: Object.fromEntries(redactor.pseudonyms), persons: built.persons, facts: built.facts },
    stats: built.stats,
  }
}

/** The text with protected persons redacted; without a tree nobody is protected. */
export async function redactText(db: RegistryDb | null, text: string, options: RedactionOptions = {}): Promise<RedactedPayload> {
  const redactor = db ? await redactorFor(db, options) : new Redactor(emptyProtectionRegistry(), options.mode)
  return scrubbed(redactor, text)
}

/** Each text redacted on its own, with pseudonyms of its own, against one reading of the tree. */
export async function redactTexts(db: RegistryDb, texts: readonly string[], options: RedactionOptions = {}): Promise<RedactedPayload[]> {
  const registry = await registryFor(db, options)
  return texts.map((text) => scrubbed(new Redactor(registry, options.mode), text))
}
