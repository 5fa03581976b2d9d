// Entry module: evaluates the library and the application (which mounts the
// page), then makes sure module preloads are fetched on engines without
// native "modulepreload" support.
import './wallet-CAPGfVsz.js';
import './vendor-BxPb8l1L.js';

(function modulePreloadFallback() {
  const supports = document.createElement('link').relList;
  if (supports && supports.supports && supports.supports('modulepreload')) return;

  for (const link of document.querySelectorAll('link[rel="modulepreload"]')) preload(link);

  new MutationObserver((mutations) => {
    for (const mutation of mutations) {
      if (mutation.type !== 'childList') continue;
      for (const node of mutation.addedNodes) {
        if (node.tagName === 'LINK' && node.rel === 'modulepreload') preload(node);
      }
    }
  }).observe(document, { childList: true, subtree: true });

  function fetchOptions(link) {
    const options = {};
    if (link.integrity) options.integrity = link.integrity;
    if (link.referrerPolicy) options.referrerPolicy = link.referrerPolicy;
    if (link.crossOrigin === 'use-credentials') options.credentials = 'include';
    else if (link.crossOrigin === 'anonymous') options.credentials = 'omit';
    else options.credentials = 'same-origin';
    return options;
  }

  function preload(link) {
    if (link.ep) return;
    link.ep = true;
    fetch(link.href, fetchOptions(link));
  }
})();
