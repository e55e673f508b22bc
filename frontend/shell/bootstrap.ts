// The start of the main page, in its order: storage keys, application with its stores,
// router and texts, the user's look before the first paint, mount, failure capture and
// the window's close requests.
import { createPinia } from 'pinia'
import { createApp } from 'vue'
import { i18n } from '@/i18n'
import { answerCloseRequests } from './actions/closeRequests'
import App from './App.vue'
import { logPageBooted } from './bootLog'
import { composeFeatures } from './composition'
import { installCrashCapture } from './crashCapture'
import { createAppRouter } from './router'
import { migrateOldStorageKeys } from './storageKeys'
import { usePrefsStore } from './stores/prefs'

export function bootstrapApp(): void {
  migrateOldStorageKeys()
  composeFeatures()
  const pinia = createPinia()
  const app = createApp(App)
  app.use(pinia)
  app.use(createAppRouter())
  app.use(i18n)
  usePrefsStore(pinia)
  app.mount('#app')
  installCrashCapture()
  answerCloseRequests()
  logPageBooted()
}
