// Pan and pinch: one finger or the mouse drags the chart, two fingers
// pinch it, the wheel zooms about the pointer. A press that neither pans
// nor pinches is a click or a tap, handed to page.tap.
ChartPage.panZoom = function (page) {
  const L = PageLogic;
  const svg = page.svg;
  const view = page.view;
  // Pixels a press moves before it is a drag.
  const dragPixels = 4;
  const pointers = new Map();  // pointer id -> { x, y } on screen
  let drag = null;  // { x, y, box, moved } as the press began
  let pinch = null;  // { distance, at, box, scale } as the pinch began

  function down(e) {
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
    svg.setPointerCapture(e.pointerId);
    if (pointers.size === 1) {
      drag = { x: e.clientX, y: e.clientY, box: view.box(), moved: false };
    } else if (pointers.size === 2) {
      drag = null;
      const [a, b] = [...pointers.values()];
      const span = L.fingers(a, b);
      pinch = { distance: span.distance || 1, at: view.toUnits(span.middle[0], span.middle[1]),
                box: view.box(), scale: view.scale() };
    }
  }
  // Listened to while the event comes down to the cells (capture), so that
  // busy() says what this move is before the hover looks at it.
  function move(e) {
    if (pointers.has(e.pointerId)) pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (pinch && pointers.size === 2) {
      const [a, b] = [...pointers.values()];
      view.pinchTo(pinch, a, b);
      return;
    }
    if (drag) {
      const dx = e.clientX - drag.x, dy = e.clientY - drag.y;
      if (drag.moved || Math.hypot(dx, dy) >= dragPixels) {
        drag.moved = true;
        svg.classList.add('dragging');
        const s = view.scale();
        view.moveTo(drag.box.x - dx / s, drag.box.y - dy / s);
      }
    }
  }
  // The drag that a pointer's release ends, or null (none, or a pinch).
  function release(e) {
    pointers.delete(e.pointerId);
    if (pinch) {
      if (pointers.size < 2) pinch = null;
      drag = null;
      return null;
    }
    const d = drag;
    drag = null;
    svg.classList.remove('dragging');
    return d;
  }
  function up(e) {
    const d = release(e);
    if (d && !d.moved) page.tap(e.clientX, e.clientY);
  }
  function wheel(e) {
    e.preventDefault();
    const at = view.toUnits(e.clientX, e.clientY);
    if (e.deltaY < 0) view.zoomIn(at);
    else view.zoomOut(at);
  }

  return Object.assign(ChartPage.handler({
    listen: [
      [svg, 'pointerdown', down], [svg, 'pointermove', move, { capture: true }],
      [svg, 'pointercancel', release], [svg, 'pointerup', up],
      [svg, 'wheel', wheel, { passive: false }],
    ],
    stop() {
      pointers.clear();
      drag = null;
      pinch = null;
      svg.classList.remove('dragging');
    },
  }), {
    // Whether the pointers pan or pinch the chart now.
    busy: () => (pinch !== null && pointers.size === 2) || (drag !== null && drag.moved),
  });
};
