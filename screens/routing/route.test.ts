import { describe, expect, it } from 'vitest';
import { parseFragment } from './route';

describe('parseFragment', () => {
  it.each([
    ['', '/'],
    ['#', '/'],
    ['#/', '/'],
    ['#//', '/'],
    ['#dashboard', '/dashboard'],
    ['#/DASHBOARD/', '/dashboard'],
    ['#/Dashboard///', '/dashboard'],
    ['#/auth?mode=signup', '/auth'],
    ['#auth/?mode=x', '/auth'],
    ['#/auth/extra', '/auth/extra'],
    ['#?mode=signup', '/'],
  ])('reads the fragment %j as the path %j', (fragment, path) => {
    expect(parseFragment(fragment).path).toBe(path);
  });

  it('keeps the query apart from the path, with its values as written', () => {
    const { query } = parseFragment('#/AUTH/?mode=SignUp&x=1');
    expect(query.get('mode')).toBe('SignUp');
    expect(query.get('x')).toBe('1');
    expect(parseFragment('#/auth?mode=').query.get('mode')).toBe('');
    expect(parseFragment('#/auth').query.get('mode')).toBeNull();
  });
});
