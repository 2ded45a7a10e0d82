// The presentation preview's renderer, as the preview page imports it: one
// object, PptxViewer, whose open(buffer, element) draws the slides of a PPTX
// file's bytes into the element. It loads the pinned pptx-preview 1.0.7
// bundle beside it once, from this module's own origin.
let loading = null;

function loadRenderer() {
  if (!loading) {
    loading = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = new URL('./pptx-preview.umd.js', import.meta.url).href;
      script.onload = () => {
        if (window.pptxPreview && typeof window.pptxPreview.init === 'function')
          resolve(window.pptxPreview);
        else
          reject(new Error('the presentation renderer did not start'));
      };
      script.onerror = () => reject(new Error('the presentation renderer could not be loaded'));
      document.head.appendChild(script);
    });
  }
  return loading;
}

export const PptxViewer = {
  async open(buffer, element) {
    const renderer = await loadRenderer();
    const width = Math.max(320, element.clientWidth || document.documentElement.clientWidth || 960);
    const viewer = renderer.init(element, { width, height: Math.round(width * 9 / 16) });
    await viewer.preview(buffer);
  },
};

export default PptxViewer;
