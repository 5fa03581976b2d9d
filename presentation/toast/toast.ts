// The toast operations every screen uses. They act on the one surface that the
// root lays out with <Toaster />, so a toast outlives the screen that raised it.
import { createToastStore, type ToastId } from './toastStore';

export const toastStore = createToastStore();

/** Shows a success toast (or turns the shown toast `id` into one); returns its id. */
export const success = (text: string, id?: ToastId): ToastId => toastStore.show('success', text, id);

/** Shows an error toast (or turns the shown toast `id` into one); returns its id. */
export const error = (text: string, id?: ToastId): ToastId => toastStore.show('error', text, id);

/** Shows a progress toast that stays until replaced or dismissed; returns its id. */
export const loading = (text: string, id?: ToastId): ToastId => toastStore.show('loading', text, id);

/** Removes the toast `id`, if it is still shown. */
export const dismiss = (id: ToastId): void => toastStore.dismiss(id);
