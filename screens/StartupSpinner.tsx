/** Shown while the stored session is being read: a gold ring turning once per second. */
export function StartupSpinner() {
  return (
    <div class="screen-background startup-spinner" data-testid="startup-spinner">
      <div class="startup-spinner__ring" role="status" aria-label="Loading" />
    </div>
  );
}
