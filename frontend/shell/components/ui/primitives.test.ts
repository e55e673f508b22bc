// @vitest-environment jsdom
import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { defineComponent, h, nextTick, ref, type Ref } from 'vue'
import { i18n } from '@/i18n'
import { Button } from './button'
import { Dialog, DialogContent, DialogTitle } from './dialog'
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from './dropdown-menu'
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

describe('DropdownMenuContent', () => {
  // Tasks run in the order they were queued: one queued after the menu has gone runs after
  // the menu's own deferred return of the focus.
  const afterQueuedTasks = () => new Promise((done) => setTimeout(done))

  /** Closes the menu and waits, without letting any task run, until it has gone. */
  async function close(open: Ref<boolean>) {
    open.value = false
    for (let turn = 0; turn < 50 && document.querySelector('[role=menu]'); turn++) await Promise.resolve()
    expect(document.querySelector('[role=menu]')).toBeNull()
  }

  async function openMenu(modal: boolean, onCloseAutoFocus?: (event: Event) => void) {
    const open = ref(true)
    mount(
      defineComponent(() => () => [
        h(DropdownMenu, { open: open.value, modal, 'onUpdate:open': (value: boolean) => (open.value = value) }, () => [
          h(DropdownMenuTrigger, { 'data-testid': 'trigger' }, () => 'Extra'),
          h(DropdownMenuContent, { onCloseAutoFocus }, () => h(DropdownMenuItem, () => 'Verwantschap')),
        ]),
        h('input', { 'data-testid': 'field' }),
      ]),
      { attachTo: document.body },
    )
    await flushPromises()
    expect(document.activeElement?.closest('[role=menu]')).not.toBeNull()
    const byTestId = (id: string) => document.querySelector<HTMLElement>(`[data-testid=${id}]`)!
    return { open, trigger: byTestId('trigger'), field: byTestId('field') }
  }

  it.each([
    ['nothing took the focus', 'trigger', true, false],
    ['nothing took the focus from a menu that is not modal', 'trigger', false, false],
    ['a field took the focus once the menu had gone', 'field', true, true],
    ['a field took the focus once a menu that is not modal had gone', 'field', false, true],
  ])('closed while %s, leaves the focus on the %s', async (_case, holder, modal, fieldTakesFocus) => {
    const { open, trigger, field } = await openMenu(modal)
    await close(open)
    if (fieldTakesFocus) field.focus()
    await afterQueuedTasks()
    expect(document.activeElement).toBe(holder === 'trigger' ? trigger : field)
  })

  it.each([
    ['that is not modal stays away from the trigger', false, false],
    ['that is modal goes back to the trigger', true, true],
  ])('after a press outside, the focus of a menu %s', async (_case, modal, returned) => {
    const { trigger } = await openMenu(modal)
    // The menu listens for presses outside from the task after it opened.
    await afterQueuedTasks()
    document.body.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true, button: 0 }))
    for (let turn = 0; turn < 50 && document.querySelector('[role=menu]'); turn++) await Promise.resolve()
    expect(document.querySelector('[role=menu]')).toBeNull()
    await afterQueuedTasks()
    expect(document.activeElement === trigger).toBe(returned)
  })

  it('keeps the focus off the trigger when the caller prevents the return', async () => {
    const { open, trigger } = await openMenu(true, (event) => event.preventDefault())
    await close(open)
    await afterQueuedTasks()
    expect(document.activeElement).not.toBe(trigger)
  })
})
