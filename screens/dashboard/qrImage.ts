import { qrServiceBaseUrl } from '../../backend';

/** The QR service's image of `text`: `size` first, then `data`, percent-encoded. */
export function qrImageUrl(text: string, base = qrServiceBaseUrl()): string {
  return `${base.replace(/\/+$/, '')}/v1/create-qr-code/?size=200x200&data=${encodeURIComponent(text)}`;
}
