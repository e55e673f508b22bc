// @vitest-environment jsdom
import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import FieldInput from './FieldInput.vue'

function field(props: { modelValue: string | null; multiline?: boolean }) {
  const wrapper = mount(FieldInput, { props, attachTo: document.body, global: { plugins: [i18n] } })
  const input = wrapper.find(props.multiline ? 'textarea' : 'input')
  return { wrapper, input, commits: () => wrapper.emitted('commit')?.map(([text]) => text) ?? [] }
}

describe('FieldInput', () => {
  it('commits the untrimmed text on leaving the field, only when it differs from the shown value', async () => {
    const { input, commits } = field({ modelValue: 'Dokkum' })
    await input.trigger('blur')
    await input.setValue('  Dokkum, Fr ')
    await input.trigger('blur')
    expect(commits()).toEqual(['  Dokkum, Fr '])
  })

  it('shows nothing for a null value and commits an emptied field', async () => {
    const { input, commits } = field({ modelValue: null })
    expect((input.element as HTMLInputElement).value).toBe('')
    const filled = field({ modelValue: 'Titel' })
    await filled.input.setValue('')
    await filled.input.trigger('blur')
    expect(commits()).toEqual([])
    expect(filled.commits()).toEqual([''])
  })

  it('puts back the shown value on Escape without committing', async () => {
    const { input, commits } = field({ modelValue: 'Ede' })
    await input.setValue('Edam')
    await input.trigger('keydown', { key: 'Escape' })
    await input.trigger('blur')
    expect((input.element as HTMLInputElement).value).toBe('Ede')
    expect(commits()).toEqual([])
  })

  it('puts back the just committed text on Escape while the stored value is still on its way', async () => {
    const { input, commits } = field({ modelValue: '' })
    await input.setValue('Dijk 4')
    await input.trigger('blur')
    await input.setValue('Dijk 5')
    await input.trigger('keydown', { key: 'Escape' })
    await input.trigger('blur')
    expect((input.element as HTMLInputElement).value).toBe('Dijk 4')
    expect(commits()).toEqual(['Dijk 4'])
  })

  it('keeps text typed after a commit when the stored value of that commit arrives late', async () => {
    const { wrapper, input, commits } = field({ modelValue: '' })
    const element = input.element as HTMLInputElement
    await input.setValue(' Dijk 4 ')
    await input.trigger('blur')
    await input.setValue('Dijk 5')
    await wrapper.setProps({ modelValue: 'Dijk 4' })
    expect(element.value).toBe('Dijk 5')
    await input.trigger('blur')
    expect(commits()).toEqual([' Dijk 4 ', 'Dijk 5'])

    // With nothing typed since, the stored value shows as it came back.
    await wrapper.setProps({ modelValue: 'Dijk 5' })
    await input.setValue('Dijk 6')
    await input.trigger('keydown', { key: 'Escape' })
    await input.trigger('blur')
    expect(element.value).toBe('Dijk 5')
    expect(commits()).toEqual([' Dijk 4 ', 'Dijk 5'])
  })

  it('ends a multi-line edit only with Ctrl+Enter', async () => {
    const { input, commits } = field({ modelValue: '', multiline: true })
    await input.setValue('regel 1')
    await input.trigger('keydown', { key: 'Enter' })
    expect(commits()).toEqual([])
    ;(input.element as HTMLTextAreaElement).focus()
    await input.trigger('keydown', { key: 'Enter', ctrlKey: true })
    expect(commits()).toEqual(['regel 1'])
  })

  it('follows a new value from outside', async () => {
    const { wrapper, input } = field({ modelValue: 'Oud' })
    await wrapper.setProps({ modelValue: 'Nieuw' })
    expect((input.element as HTMLInputElement).value).toBe('Nieuw')
  })
})
