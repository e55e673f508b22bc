// The small icon before a card line, by field; the name, the certainty and extra facts have none.
import { Baby, BookOpen, Briefcase, Church, Cross, Droplets, Hash, Heart, Hourglass, House, Shovel, Users } from 'lucide-vue-next'
import type { Component } from 'vue'
import type { CardField } from '../cards/cardTemplate'

// The icon set has no tombstone; a spade stands for the burial.
export const fieldIcons: Partial<Record<CardField, Component>> = {
  born: Baby,
  birthPlace: Baby,
  baptised: Droplets,
  died: Cross,
  deathPlace: Cross,
  buried: Shovel,
  age: Hourglass,
  occupation: Briefcase,
  residence: House,
  marriage: Heart,
  childCount: Users,
  sourceStatus: BookOpen,
  religion: Church,
  kekule: Hash,
}

/** The text cut to `max` characters: a longer one keeps one less and an ellipsis. */
export function cutText(text: string, max: number): string {
  return text.length > max ? `${text.slice(0, Math.max(0, max - 1))}…` : text
}
