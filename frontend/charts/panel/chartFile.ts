// Saving the chart shown as an SVG, PNG or PDF file the user names.
import { toast } from 'vue-sonner'
import { fileAccess } from '@/shell/contributions/fileAccess'
import { baseName } from '@/shell/lib/pathText'
import { chooseSavePathFiltered } from '@/shell/platform/fileDialogs'
import { errorToast } from '@/shell/toasts'
import type { Paper } from '../export/pdfPlan'
import { svgToPng } from '../export/svgRaster'
import { svgToPdf } from '../export/svgToPdf'
import type { Translate } from '../cards/cardText'

export type ChartFormat = 'svg' | 'png' | 'pdf'

export const defaultChartFileName = 'stamboom'

/** The tree, the root and today, the present ones joined. */
export function chartTitle(treeName: string | null, rootName: string, today = new Date()): string {
  return [treeName, rootName, today.toLocaleDateString()].filter((part) => part).join(' · ')
}

export async function chartFileBytes(svg: string, format: ChartFormat, pdf: { paper: Paper; title: string }): Promise<Uint8Array> {
  if (format === 'svg') return new TextEncoder().encode(svg)
  if (format === 'png') return svgToPng(svg)
  return svgToPdf(svg, pdf)
}

/** The save dialog's title and the file name it offers, without extension. */
export interface ChartFileNaming {
  dialogTitle: string
  fileName: string
}

/** Nothing happens on a cancelled dialog; a failure is shown, never thrown. */
export async function saveChartFile(
  svg: string,
  format: ChartFormat,
  pdf: { paper: Paper; title: string },
  t: Translate,
  naming: ChartFileNaming = { dialogTitle: t('tree.exportTitle'), fileName: defaultChartFileName },
): Promise<void> {
  try {
    const path = await chooseSavePathFiltered(naming.dialogTitle, `${naming.fileName}.${format}`, [{ name: format.toUpperCase(), extensions: [format] }])
    if (!path) return
    await fileAccess.write(path, await chartFileBytes(svg, format, pdf))
    toast.success(t('tree.exported', { name: baseName(path) }))
  } catch (failure) {
    errorToast(t('errors.generic', { message: failure instanceof Error ? failure.message : String(failure) }))
  }
}
