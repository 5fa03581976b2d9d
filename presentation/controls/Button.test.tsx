import { act } from 'preact/test-utils';
import { useState } from 'preact/hooks';
import { describe, expect, it, vi } from 'vitest';
import { Button } from './Button';
import { click, mount, query } from '../testing/mount';

describe('Button', () => {
  it('ignores every press while disabled and takes them again once enabled', () => {
    const onClick = vi.fn();
    let enable = () => {};
    function Owner() {
      const [disabled, setDisabled] = useState(true);
      enable = () => setDisabled(false);
      return (
        <Button disabled={disabled} onClick={onClick}>
          Send
        </Button>
      );
    }
    const button = query<HTMLButtonElement>('button', mount(<Owner />));

    click(button);
    act(() => {
      button.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    });
    expect(onClick).not.toHaveBeenCalled();

    act(() => enable());
    click(button);
    expect(onClick).toHaveBeenCalledOnce();
  });
});
