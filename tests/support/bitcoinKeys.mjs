// Derives a Bitcoin P2WPKH address from a private key in wallet import form, so a browser
// test can check that an exported key really belongs to the wallet it was exported from.
import { createECDH, createHash } from 'node:crypto';

const base58 = '123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz';
const bech32Charset = 'qpzry9x8gf2tvdw0s3jn54khce6mua7l';

const sha256 = (bytes) => createHash('sha256').update(bytes).digest();

/** The 32 key bytes of a WIF text, its checksum checked. */
export function decodeWif(wif) {
  let value = 0n;
  for (const char of wif) {
    const digit = base58.indexOf(char);
    if (digit < 0) throw new Error(`not base58: ${char}`);
    value = value * 58n + BigInt(digit);
  }
  const hex = value.toString(16).padStart(2, '0');
  const bytes = Buffer.from(hex.length % 2 ? `0${hex}` : hex, 'hex');
  const payload = bytes.subarray(0, -4);
  if (!sha256(sha256(payload)).subarray(0, 4).equals(bytes.subarray(-4))) throw new Error('bad WIF checksum');
  return payload.subarray(1, 33);
}

function polymod(values) {
  const generator = [0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd, 0x2a1462b3];
  let chk = 1;
  for (const value of values) {
    const top = chk >>> 25;
    chk = ((chk & 0x1ffffff) << 5) ^ value;
    for (let i = 0; i < 5; i += 1) if ((top >>> i) & 1) chk ^= generator[i];
  }
  return chk >>> 0;
}

/** A segregated-witness version 0 address (bech32) of `program` under `hrp`. */
function segwitAddress(hrp, program) {
  const words = [0];
  let acc = 0;
  let bits = 0;
  for (const byte of program) {
    acc = (acc << 8) | byte;
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      words.push((acc >>> bits) & 31);
    }
  }
  if (bits > 0) words.push((acc << (5 - bits)) & 31);
  const expanded = [...[...hrp].map((c) => c.charCodeAt(0) >> 5), 0, ...[...hrp].map((c) => c.charCodeAt(0) & 31)];
  const mod = polymod([...expanded, ...words, 0, 0, 0, 0, 0, 0]) ^ 1;
  const checksum = Array.from({ length: 6 }, (_, i) => (mod >>> (5 * (5 - i))) & 31);
  return `${hrp}1${[...words, ...checksum].map((w) => bech32Charset[w]).join('')}`;
}

/** The P2WPKH address of a WIF key; `hrp` names the network ("bcrt" for regtest). */
export function p2wpkhAddressOfWif(wif, hrp = 'bcrt') {
  const ecdh = createECDH('secp256k1');
  ecdh.setPrivateKey(decodeWif(wif));
  const publicKey = ecdh.getPublicKey(null, 'compressed');
  return segwitAddress(hrp, createHash('ripemd160').update(sha256(publicKey)).digest());
}
