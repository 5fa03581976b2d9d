import type { TokenBalance } from '../../backend';

/** The wallet's token holdings as received, and the asset count (1 when none was given). */
export function TokenBox({ tokens, totalAssets }: { tokens: TokenBalance[]; totalAssets: number | undefined }) {
  return (
    <div class="token-box" data-testid="token-box">
      <p class="text-9 text-muted font-medium">Token Balances:</p>
      {tokens.map((token, index) => (
        <div class="token-box__row text-9" key={index}>
          <span class="font-mono">{String(token.symbol)}</span>
          <span class="font-semibold">{String(token.balance)}</span>
        </div>
      ))}
      <p class="token-box__total text-8 text-muted">Total Assets: {totalAssets || 1}</p>
    </div>
  );
}
