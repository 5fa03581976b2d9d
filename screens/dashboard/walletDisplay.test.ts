import { describe, expect, it } from 'vitest';
import { formatBalance, rawBalance, shortenAddress, sortByBalance } from './walletDisplay';
import { wallet } from './testing/fakeBackend';

describe('formatBalance', () => {
  it.each([
    [undefined, '0'],
    ['', '0'],
    ['0.00012000', '0.00012'],
    ['12.30', '12.3'],
    ['100', '100'],
    ['0', '0'],
    ['2.123456789012345', '2.123456789012'],
    ['0.0000000000004', '0'],
    // Exact in binary, so the tie at the 13th decimal goes away from zero.
    ['0.0001220703125', '0.000122070313'],
    ['-0.0001220703125', '-0.000122070313'],
    [1.5, '1.5'],
    ['3.5 BTC', '3.5'],
    ['abc', '0'],
    ['1e22', '1e+22'],
  ])('shows %j as %s', (balance, text) => {
    expect(formatBalance(balance)).toBe(text);
  });

  it('keeps the held value for the hover hint', () => {
    expect([rawBalance('0.00012000'), rawBalance(undefined), rawBalance(''), rawBalance(2)]).toEqual([
      '0.00012000',
      '0',
      '0',
      '2',
    ]);
  });
});

describe('sortByBalance', () => {
  it('puts the highest balance first and keeps equal balances in their order', () => {
    const list = [
      wallet('a'),
      wallet('b', { balance: '0.5' }),
      wallet('c', { balance: '' }),
      wallet('d', { balance: '2' }),
      wallet('e', { balance: 0.5 }),
      wallet('f', { balance: '10abc' }),
    ];
    expect(sortByBalance(list).map((w) => w.id)).toEqual(['f', 'd', 'b', 'e', 'a', 'c']);
    expect(list.map((w) => w.id)).toEqual(['a', 'b', 'c', 'd', 'e', 'f']);
  });
});

describe('shortenAddress', () => {
  it.each([
    ['0x52908400098527886E0F7030069857D2E4169EE7', '0x5290840009...E4169EE7'],
    // Shorter than 20 characters: the two pieces overlap.
    ['bcrt1qxyz', 'bcrt1qxyz...crt1qxyz'],
    ['', '...'],
  ])('shortens %s', (address, short) => {
    expect(shortenAddress(address)).toBe(short);
  });

  it('turns a 42-character address into 23 characters', () => {
    const address = '0x' + 'ab'.repeat(20);
    expect(shortenAddress(address)).toHaveLength(23);
  });
});
