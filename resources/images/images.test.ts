// The committed images are built into the program as they are, so a regeneration
// that silently changes a pixel format (alpha added to the logo, a palette PNG, a
// progressive or CMYK JPEG, a raw icon of the wrong length) must fail here.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, test } from 'vitest';

const folder = dirname(fileURLToPath(import.meta.url));
const read = (name: string): Uint8Array => new Uint8Array(readFileSync(join(folder, name)));
const u16 = (b: Uint8Array, at: number): number => (b[at]! << 8) | b[at + 1]!;
const u32 = (b: Uint8Array, at: number): number => ((b[at]! << 24) | (b[at + 1]! << 16) | (b[at + 2]! << 8) | b[at + 3]!) >>> 0;
const ascii = (b: Uint8Array, at: number, length: number): string => String.fromCharCode(...b.subarray(at, at + length));

const PNG_SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const NAVY = [13, 27, 44];

interface PngHeader {
  width: number;
  height: number;
  bitDepth: number;
  colorType: number;
  interlace: number;
  chunks: string[];
}

function readPng(bytes: Uint8Array): PngHeader {
  expect([...bytes.subarray(0, 8)]).toEqual(PNG_SIGNATURE);
  const chunks: string[] = [];
  for (let at = 8; at + 8 <= bytes.length; at += 12 + u32(bytes, at)) chunks.push(ascii(bytes, at + 4, 4));
  expect(chunks[0]).toBe('IHDR');
  expect(chunks.at(-1)).toBe('IEND');
  return {
    width: u32(bytes, 16),
    height: u32(bytes, 20),
    bitDepth: bytes[24]!,
    colorType: bytes[25]!,
    interlace: bytes[28]!,
    chunks,
  };
}

interface JpegFrame {
  marker: number;
  precision: number;
  width: number;
  height: number;
  componentIds: number[];
  adobeTransform: number | undefined;
}

// Walks the marker segments up to the first start-of-frame.
function readJpegFrame(bytes: Uint8Array): JpegFrame {
  expect(u16(bytes, 0)).toBe(0xffd8);
  let adobeTransform: number | undefined;
  for (let at = 2; at + 4 <= bytes.length; at += 2 + u16(bytes, at + 2)) {
    expect(bytes[at]).toBe(0xff);
    const marker = bytes[at + 1]!;
    if (marker === 0xee && ascii(bytes, at + 4, 5) === 'Adobe') adobeTransform = bytes[at + 15];
    const isFrame = marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
    if (!isFrame) continue;
    const count = bytes[at + 9]!;
    return {
      marker,
      precision: bytes[at + 4]!,
      height: u16(bytes, at + 5),
      width: u16(bytes, at + 7),
      componentIds: Array.from({ length: count }, (_, i) => bytes[at + 10 + 3 * i]!),
      adobeTransform,
    };
  }
  throw new Error('no start-of-frame marker');
}

describe('PNG images', () => {
  test.each([
    // Truecolour without alpha: the logo must stay opaque and not become indexed.
    { name: 'logo.png', width: 1024, height: 1024, colorType: 2 },
    { name: 'favicon.png', width: 73, height: 74, colorType: 6 },
  ])('$name is a $width×$height 8-bit PNG of colour type $colorType', ({ name, width, height, colorType }) => {
    const png = readPng(read(name));
    expect(png).toMatchObject({ width, height, bitDepth: 8, colorType, interlace: 0 });
    // A transparency chunk would give the opaque logo see-through pixels.
    expect(png.chunks).not.toContain('tRNS');
  });
});

test('icon-512.jpg is a baseline 8-bit 512×512 JPEG in YCbCr', () => {
  const frame = readJpegFrame(read('icon-512.jpg'));
  expect(frame).toMatchObject({ marker: 0xc0, precision: 8, width: 512, height: 512 });
  expect(frame.componentIds).toHaveLength(3);
  // Three components mean YCbCr unless an Adobe segment declares them untransformed (RGB).
  expect(frame.adobeTransform ?? 1).toBe(1);
});

test('window-icon.rgba is an opaque 32×32 RGBA square, navy at the corners and mostly navy', () => {
  const pixels = read('window-icon.rgba');
  expect(pixels.length).toBe(32 * 32 * 4);
  const at = (x: number, y: number): number[] => [...pixels.subarray((y * 32 + x) * 4, (y * 32 + x) * 4 + 4)];
  for (const [x, y] of [[0, 0], [31, 0], [0, 31], [31, 31]] as const) expect(at(x, y)).toEqual([...NAVY, 255]);

  let opaque = 0;
  let navy = 0;
  for (let i = 0; i < pixels.length; i += 4) {
    if (pixels[i + 3] === 255) opaque++;
    if (pixels[i] === NAVY[0] && pixels[i + 1] === NAVY[1] && pixels[i + 2] === NAVY[2]) navy++;
  }
  expect(opaque).toBe(32 * 32);
  expect(navy).toBeGreaterThan((32 * 32) / 2);
});

test('placeholder.svg is a 1200×1200 drawing on a light-grey rounded square', () => {
  const svg = new DOMParser().parseFromString(new TextDecoder().decode(read('placeholder.svg')), 'image/svg+xml');
  const root = svg.documentElement;
  expect(root.localName).toBe('svg');
  expect([root.getAttribute('width'), root.getAttribute('height'), root.getAttribute('viewBox')]).toEqual([
    '1200',
    '1200',
    '0 0 1200 1200',
  ]);
  const background = root.querySelector('rect');
  expect([background?.getAttribute('fill'), background?.getAttribute('rx')]).toEqual(['#EAEAEA', '3']);
  expect(root.querySelector('circle')).not.toBeNull();
});
