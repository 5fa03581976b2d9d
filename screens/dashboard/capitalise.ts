/** First letter in upper case, the rest as it is ("receive" → "Receive"). */
export function capitalise(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}
