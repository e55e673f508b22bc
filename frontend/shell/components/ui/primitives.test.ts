// @vitest-environment jsdom
import { mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { defineComponent, h, nextTick, ref } from 'vue'
import { i18n } from '@/i18n'
import { Button } from './button'
import { Dialog, DialogContent, DialogTitle } from './dialog'
import { FieldError } from './field-error'
import { Switch } from './switch'

afterEach(() => {
  document.body.innerHTML = ''
})

describe('Button', () => {
  it('ignores clicks while loading and shows the spinner before its label', async () => {
    let clicks = 0
    const wrapper = mount(Button, { props: { loading: true }, slots: { default: 'Aanmaken' }, attrs: { onClick: () => clicks++ } })
    const button = wrapper.get('button')
    expect(button.attributes()).toMatchObject({ disabled: '', 'aria-busy': 'true', 'data-loading': 'true' })
    expect(button.element.firstElementChild?.tagName).toBe('svg')
    expect(button.text()).toBe('Aanmaken')
    await button.trigger('click')
    expect(clicks).toBe(0)
  })

  it('gives its look and attributes to the child it renders as', () => {
    const wrapper = mount(Button, {
      props: { asChild: true, variant: 'outline', size: 'sm' },
      slots: { default: () => h('a', { href: '#x' }, 'Link') },
    })
    const link = wrapper.get('a')
    expect(link.attributes()).toMatchObject({ 'data-slot': 'button', 'data-variant': 'outline', 'data-size': 'sm' })
    expect(link.classes()).toContain('h-8')
  })

  it("lets the caller's classes win where both set the same property", () => {
    const wrapper = mount(Button, { props: { class: 'h-12 px-8' } })
    expect(wrapper.classes()).toEqual(expect.arrayContaining(['h-12', 'px-8']))
    expect(wrapper.classes()).not.toContain('h-9')
    expect(wrapper.classes()).not.toContain('px-4')
  })
})

describe('FieldError', () => {
  it.each([[''], [null], [undefined]])('takes no space for the message %j', (message) => {
    expect(mount(FieldError, { props: { message } }).find('p').exists()).toBe(false)
  })

  it('announces a message', () => {
    expect(mount(FieldError, { props: { message: 'Geef een naam.' } }).get('p').attributes('role')).toBe('alert')
  })
})

describe('Switch', () => {
  it('binds its own on and off values', async () => {
    const value = ref('off')
    const wrapper = mount(
      defineComponent(() => () =>
        h(Switch<string>, {
          modelValue: value.value,
          trueValue: 'on',
          falseValue: 'off',
          'onUpdate:modelValue': (v: string) => (value.value = v),
        }),
      ),
    )
    await wrapper.get('[data-slot=switch]').trigger('click')
    expect(value.value).toBe('on')
    await wrapper.get('[data-slot=switch]').trigger('click')
    expect(value.value).toBe('off')
  })
})

describe('DialogContent', () => {
  const mountDialog = (showCloseButton?: boolean) =>
    mount(
      defineComponent(() => () =>
        h(Dialog, { open: true }, () =>
          h(DialogContent, { showCloseButton }, () => h(DialogTitle, () => 'Titel')),
        ),
      ),
      { attachTo: document.body, global: { plugins: [i18n] } },
    )

  it.each([
    [undefined, 1],
    [false, 0],
  ])('with showCloseButton %s has %i corner buttons', async (showCloseButton, count) => {
    mountDialog(showCloseButton)
    await nextTick()
    expect(document.querySelectorAll('[data-slot=dialog-close]')).toHaveLength(count)
    expect(document.querySelector('[data-slot=dialog-content]')).not.toBeNull()
  })
})
