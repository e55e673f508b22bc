import { createRouter, createWebHashHistory, type Router } from 'vue-router'
import { frameState } from './contributions/frameState'
import StartView from './views/StartView.vue'

/** Two screens: the start screen without a tree, the docking area with one. */
export function createAppRouter(): Router {
  const router = createRouter({
    history: createWebHashHistory(),
    routes: [
      { path: '/', name: 'start', component: StartView },
      { path: '/tree', name: 'tree', component: () => import('./views/TreeView.vue') },
    ],
  })
  router.beforeEach((to) => {
    const isOpen = frameState.treeOpen()
    if (to.name === 'tree' && !isOpen) return { name: 'start' }
    if (to.name === 'start' && isOpen) return { name: 'tree' }
    return true
  })
  return router
}
