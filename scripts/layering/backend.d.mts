// Types of backend.mjs for the TypeScript that imports it.

export declare const backendRoots: string[]

export declare const backendExceptions: { file: string; to: '*' | string[]; use: string }[]

export declare function folderOf(path: string): string | undefined

export declare function backendViolations(root: string): string[]
