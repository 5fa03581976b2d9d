import { afterEach, describe, expect, it } from 'vitest';
import { amountText, localDateTime, statusLook } from './transactionDisplay';

describe('amountText', () => {
  it.each([
    [0.00012, '0.00012'],
    [0.0000001, '1e-7'],
    [0.000001, '0.000001'],
    [1e21, '1e+21'],
    [123456789012345680000, '123456789012345680000'],
    [0.1 + 0.2, '0.30000000000000004'],
    [0, '0'],
    ['1.50000000', '1.50000000'],
    ['', '0'],
    [null, '0'],
    [undefined, '0'],
  ])('writes %j as %s', (amount, text) => {
    expect(amountText(amount)).toBe(text);
  });
});

describe('statusLook', () => {
  it.each([
    ['completed', 'default', 'check'],
    ['pending', 'secondary', 'clock'],
    ['failed', 'destructive', 'cross'],
    ['stuck', 'secondary', 'clock'],
  ])('%s has a %s badge and the %s icon', (status, badge, icon) => {
    expect(statusLook(status)).toEqual({ badge, icon });
  });
});

describe('localDateTime', () => {
  const zone = process.env.TZ;
  afterEach(() => {
    if (zone === undefined) delete process.env.TZ;
    else process.env.TZ = zone;
  });

  it.each([
    ['America/New_York', '1/15/2025, 8:34:56 AM'],
    ['Asia/Tokyo', '1/15/2025, 10:34:56 PM'],
  ])('writes the moment in the zone %s with seconds', (timeZone, text) => {
    process.env.TZ = timeZone;
    expect(localDateTime('2025-01-15T13:34:56Z', 'en-US')).toBe(text);
  });
});
