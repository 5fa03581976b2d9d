/**
 * Puts `text` on the system clipboard without waiting for it. A refused write is
 * not reported: the caller's toast follows at once either way.
 */
export function copyText(text: string): void {
  navigator.clipboard?.writeText(text).catch(() => undefined);
}
