import './shell/theme/theme.css'
import { bootstrapApp } from './shell/bootstrap'

bootstrapApp()
