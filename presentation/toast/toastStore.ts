export type ToastKind = 'success' | 'error' | 'loading';
export type ToastId = string | number;

export interface Toast {
  /** Identity of this entry in the list; a later toast that reuses `id` gets a new key. */
  key: number;
  /** The id the screens name it by. */
  id: ToastId;
  kind: ToastKind;
  text: string;
  /** Leaving: still drawn while it slides or fades out, no longer part of the stack. */
  removing: boolean;
}

/** A success or error toast's lifetime. Loading toasts have none. */
export const TOAST_LIFETIME_MS = 4000;
/** How long a leaving toast stays in the list for its exit. */
export const TOAST_LEAVE_MS = 200;

interface Countdown {
  remaining: number;
  startedAt: number;
  timer: ReturnType<typeof setTimeout> | undefined;
}

export type ToastStore = ReturnType<typeof createToastStore>;

/**
 * The list of toasts, newest first, with their lifetimes. All countdowns run
 * together and stop together while the surface is paused (expanded or pressed).
 */
export function createToastStore() {
  let toasts: readonly Toast[] = [];
  let paused = false;
  let nextKey = 1;
  let nextId = 1;
  const countdowns = new Map<number, Countdown>();
  const listeners = new Set<() => void>();

  const publish = (next: readonly Toast[]) => {
    toasts = next;
    for (const listener of listeners) listener();
  };
  const shown = (id: ToastId) => toasts.find((t) => t.id === id && !t.removing);

  const startCountdown = (key: number) => {
    countdowns.set(key, {
      remaining: TOAST_LIFETIME_MS,
      startedAt: Date.now(),
      timer: paused ? undefined : setTimeout(() => remove(key), TOAST_LIFETIME_MS),
    });
  };
  const stopCountdown = (key: number) => {
    clearTimeout(countdowns.get(key)?.timer);
    countdowns.delete(key);
  };

  /** Begins the exit of one entry; it leaves the list a moment later. */
  function remove(key: number) {
    if (!toasts.some((t) => t.key === key && !t.removing)) return;
    stopCountdown(key);
    publish(toasts.map((t) => (t.key === key ? { ...t, removing: true } : t)));
    setTimeout(() => publish(toasts.filter((t) => t.key !== key)), TOAST_LEAVE_MS);
  }

  /** Shows a toast, or turns the shown toast with this id into it in place. */
  function show(kind: ToastKind, text: string, id?: ToastId): ToastId {
    const existing = id === undefined ? undefined : shown(id);
    if (existing) {
      stopCountdown(existing.key);
      publish(toasts.map((t) => (t.key === existing.key ? { ...t, kind, text } : t)));
      if (kind !== 'loading') startCountdown(existing.key);
      return existing.id;
    }
    let newId = id;
    while (newId === undefined || shown(newId)) newId = nextId++;
    const key = nextKey++;
    publish([{ key, id: newId, kind, text, removing: false }, ...toasts]);
    if (kind !== 'loading') startCountdown(key);
    return newId;
  }

  return {
    show,
    remove,
    dismiss(id: ToastId) {
      const toast = shown(id);
      if (toast) remove(toast.key);
    },
    /** Stops every countdown, or resumes each with the time it had left. */
    setPaused(next: boolean) {
      if (next === paused) return;
      paused = next;
      const now = Date.now();
      for (const [key, countdown] of countdowns) {
        if (paused) {
          clearTimeout(countdown.timer);
          countdown.timer = undefined;
          countdown.remaining -= now - countdown.startedAt;
        } else {
          countdown.startedAt = now;
          countdown.timer = setTimeout(() => remove(key), Math.max(0, countdown.remaining));
        }
      }
    },
    toasts: () => toasts,
    subscribe(listener: () => void): () => void {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
