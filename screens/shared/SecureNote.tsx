import { ShieldIcon } from '../../presentation';
import './SecureNote.css';

/** The shield and reassurance line under the welcome and sign-in cards. */
export function SecureNote({ text, class: className }: { text: string; class: string }) {
  return (
    <div class={`secure-note ${className}`}>
      <ShieldIcon size={16} class="secure-note__icon" aria-hidden="true" />
      <span>{text}</span>
    </div>
  );
}
