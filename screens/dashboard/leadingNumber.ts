// Balances and amounts arrive as text (or JSON numbers) and are read the way a
// person reads them: by the longest leading part that forms a decimal number.
const leadingDecimal = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?/;

/** The value of the longest leading decimal number in `value`; NaN when it starts with none. */
export function readLeadingNumber(value: unknown): number {
  if (typeof value === 'number') return value;
  if (typeof value !== 'string') return Number.NaN;
  const match = leadingDecimal.exec(value);
  return match ? Number(match[0]) : Number.NaN;
}
