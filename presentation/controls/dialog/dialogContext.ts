import { createContext } from 'preact';
import { useContext } from 'preact/hooks';

export interface DialogState {
  /** Asks the owner to close; the owner decides. */
  onOpenChange: (open: boolean) => void;
  titleId: string;
  descriptionId: string;
}

export const DialogContext = createContext<DialogState | null>(null);

export function useDialog(): DialogState {
  const state = useContext(DialogContext);
  if (!state) throw new Error('Dialog parts must sit inside <Dialog>');
  return state;
}
