// The page's store keys: the build writes exactly these files, and the asset
// compressor refuses a build that differs. Static files come from resources/.
export const entryModule = 'assets/wallet-DNzkrjPV.js';
export const applicationModule = 'assets/wallet-CAPGfVsz.js';
export const libraryModule = 'assets/vendor-BxPb8l1L.js';
export const styleSheet = 'assets/wallet-9g3AJE-3.css';
export const logo = 'assets/logo-Clw1gNGH.png';

/** Build output name → source file under resources/. */
export const staticFiles: Record<string, string> = {
  'index.html': 'index.html',
  [entryModule]: 'entry.js',
  [logo]: 'images/logo.png',
  'favicon.png': 'images/logo.png',
  'favicon.ico': 'images/favicon.png',
  'icon-512.png': 'images/icon-512.jpg',
  'placeholder.svg': 'images/placeholder.svg',
  'robots.txt': 'robots.txt',
};
