import type { ComponentChild, ComponentProps } from 'preact';
import { Input } from '../../presentation';

type AuthFieldProps = Omit<ComponentProps<typeof Input>, 'value' | 'onInput'> & {
  /** Identifies the caption, which names the field for assistive technology. */
  captionId: string;
  icon: ComponentChild;
  caption: string;
  value: string;
  onValue: (value: string) => void;
};

/**
 * A caption above its field. Unlike a label, the caption takes no clicks: pressing it
 * leaves the focus where it was.
 */
export function AuthField({ captionId, icon, caption, value, onValue, ...input }: AuthFieldProps) {
  return (
    <div class="auth-card__field">
      <div id={captionId} class="auth-card__caption text-sm font-medium">
        {icon}
        {caption}
      </div>
      <Input
        {...input}
        class="auth-card__input"
        required
        aria-labelledby={captionId}
        value={value}
        onInput={(event) => onValue(event.currentTarget.value)}
      />
    </div>
  );
}
