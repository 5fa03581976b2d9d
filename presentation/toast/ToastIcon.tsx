import type { ToastKind } from './toastStore';

const SPINNER_BARS = Array.from({ length: 12 }, (_, i) => i);

/**
 * The one thing that tells toast kinds apart. Success and error are filled
 * circles whose mark is drawn in the toast's own fill, so it reads as cut out.
 */
export function ToastIcon({ kind }: { kind: ToastKind }) {
  if (kind === 'loading') {
    return (
      <div class="toast-spinner" aria-hidden="true">
        {SPINNER_BARS.map((i) => (
          <div key={i} class="toast-spinner__bar" style={{ '--bar': i }} />
        ))}
      </div>
    );
  }
  return (
    <svg viewBox="0 0 20 20" width="20" height="20" aria-hidden="true" class="toast-icon">
      <circle cx="10" cy="10" r="8" fill="currentColor" />
      {kind === 'success' ? (
        <path d="M6.75 10.25l2.25 2.25 4.25-5" class="toast-icon__mark" />
      ) : (
        <>
          <path d="M10 6.25v4.25" class="toast-icon__mark" />
          <circle cx="10" cy="13.4" r="1" class="toast-icon__dot" />
        </>
      )}
    </svg>
  );
}
