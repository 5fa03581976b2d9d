/** Joins the class names that are set, so a control's own classes come first and a screen's after. */
export function cx(...names: Array<string | false | null | undefined>): string {
  return names.filter(Boolean).join(' ');
}
