import { fileURLToPath, URL } from 'node:url'
import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import tailwindcss from '@tailwindcss/vite'

// The front end is built into dist/, which the back-end build embeds into the program.
export default defineConfig({
  root: fileURLToPath(new URL('./frontend', import.meta.url)),
  publicDir: fileURLToPath(new URL('./frontend/public', import.meta.url)),
  plugins: [vue(), tailwindcss()],
  // vue-i18n's bundler build: composition API only, no devtools in production.
  define: { __VUE_I18N_LEGACY_API__: false, __VUE_I18N_FULL_INSTALL__: true, __INTLIFY_PROD_DEVTOOLS__: false },
  resolve: {
    alias: {
      '@': fileURLToPath(new URL('./frontend', import.meta.url)),
      // Debian's fonts-dejavu-core: the Unicode font the chart PDFs embed.
      '@dejavu': '/usr/share/fonts/truetype/dejavu',
    },
  },
  build: {
    outDir: fileURLToPath(new URL('./dist', import.meta.url)),
    emptyOutDir: true,
    target: 'es2022',
    rollupOptions: {
      input: {
        index: fileURLToPath(new URL('./frontend/index.html', import.meta.url)),
        popout: fileURLToPath(new URL('./frontend/popout.html', import.meta.url)),
      },
    },
  },
})
