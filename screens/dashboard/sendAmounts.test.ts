import { describe, expect, it } from 'vitest';
import { maxAmount, totalCost } from './sendAmounts';

describe('maxAmount', () => {
  it.each([
    ['ethereum', '1.5', '1.49958000'],
    ['ethereum', '0.0001', '0.00000000'],
    ['ethereum', '0.00042', '0.00000000'],
    ['ethereum', '2.000000000000000001', '1.99958000'],
    ['bitcoin', '0.123456789', '0.123456789'],
    ['bitcoin', '1.50000000', '1.50000000'],
  ] as const)('for %s with balance %s fills in %s', (type, balance, amount) => {
    expect(maxAmount(type, balance)).toBe(amount);
  });
});

describe('totalCost', () => {
  it.each([
    ['', null],
    ['0', null],
    ['-1', null],
    ['abc', null],
    ['1.49958000', '1.50000000'],
    ['0.5', '0.50042000'],
    ['0.00000001', '0.00042001'],
  ])('for the amount %j is %s', (amount, total) => {
    expect(totalCost(amount)).toBe(total);
  });
});
