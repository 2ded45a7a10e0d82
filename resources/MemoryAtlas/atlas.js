// The memory atlas: the graph of window.QZT_GRAPH drawn on a canvas with
// d3-force, in five projections, with search, type and support filters, a
// legend and the facts of the selected entity. Texts come from
// window.QZT_STRINGS, colours from window.QZT_THEME and __applyTheme, the
// last view state from window.QZT_STATE; the view state goes back through
// window.webkit.messageHandlers.atlasState. Every text from the graph is
// drawn as text (canvas fillText or textContent), never as markup.
(function () {
    'use strict';

    var STRINGS = (window.QZT_STRINGS && typeof window.QZT_STRINGS === 'object') ? window.QZT_STRINGS : {};
    function t(key, fallback) {
        var value = STRINGS[key];
        return typeof value === 'string' ? value : (fallback || key);
    }

    var LEGEND_TYPES = 8;       // types shown by name; the rest are "other"
    var FACTS_SHOWN = 12;       // facts listed for the selected entity
    var LABELS_DRAWN = 60;      // labels drawn at the default zoom
    var BIG_GRAPH = 4000;       // above this many nodes the layout is coarser
    var STATE_DELAY_MS = 400;   // view state posted once changes settle
    var APP_BAND = 104;         // the top band the application's banner and chip use

    var PROJECTIONS = ['constellation', 'strata', 'domains', 'timeline', 'attention'];
    // The projections' frames in graph units; the view fits them to the page.
    var SPAN = 600;
    var BAND = 900;
    var UNDATED_X = -BAND / 2 - 140;
    var RIM = SPAN * 0.42 + 12;
    var TIERS = ['people', 'orgs', 'projects', 'tools', 'concepts', 'docs'];
    // Hues that read on light and dark surfaces alike.
    var PALETTE = ['#6366f1', '#f59e0b', '#10b981', '#ef4444', '#0ea5e9',
                   '#a855f7', '#ec4899', '#84cc16'];
    var OTHER_COLOUR = '#94a3b8';

    var canvas = document.getElementById('graph');
    var context = canvas.getContext('2d');
    var byId = function (id) { return document.getElementById(id); };

    function showStatus(text) {
        byId('status-text').textContent = text;
        byId('status').hidden = !text;
    }

    // ---- the theme ----------------------------------------------------------

    var colours = {};
    function readColours() {
        var style = getComputedStyle(document.documentElement);
        var read = function (name) { return style.getPropertyValue(name).trim(); };
        colours = {
            surface: read('--vd-surface'),
            text: read('--vd-text-primary'),
            textSecondary: read('--vd-text-secondary'),
            accent: read('--vd-accent'),
            border: read('--vd-border-color')
        };
    }
    function installTheme(theme) {
        if (!theme || typeof theme !== 'object')
            return;
        var root = document.documentElement.style;
        Object.keys(theme).forEach(function (name) {
            if (name.indexOf('--') === 0 && typeof theme[name] === 'string')
                root.setProperty(name, theme[name]);
        });
        readColours();
    }
    window.__applyTheme = function (theme) {
        installTheme(theme);
        draw();
    };
    installTheme(window.QZT_THEME);
    readColours();

    // ---- the graph ----------------------------------------------------------

    var graph = window.QZT_GRAPH;
    if (!graph || !Array.isArray(graph.nodes) || !Array.isArray(graph.links) || typeof d3 === 'undefined') {
        showStatus(t('loadFailed'));
        return;
    }
    showStatus(t('boot'));

    function tierOf(type) {
        var name = String(type || '').toLowerCase();
        if (/person|people|human|contact/.test(name)) return 'people';
        if (/org|company|team|institution|group/.test(name)) return 'orgs';
        if (/project|product|initiative/.test(name)) return 'projects';
        if (/tool|software|app|service|library|language/.test(name)) return 'tools';
        if (/doc|file|page|note|paper|article/.test(name)) return 'docs';
        return 'concepts';
    }

    var nodes = graph.nodes.map(function (raw, index) {
        return {
            index: index,
            id: String(raw.id),
            label: String(raw.label || raw.id),
            type: String(raw.type || ''),
            scope: String(raw.scope || ''),
            degree: Number(raw.degree) || 0,
            support: Number(raw.support) || 1,
            first: typeof raw.first_seen === 'string' ? raw.first_seen : null,
            last: typeof raw.last_seen === 'string' ? raw.last_seen : null,
            facts: []
        };
    });
    var nodeById = new Map();
    nodes.forEach(function (node) { nodeById.set(node.id, node); });
    var links = [];
    graph.links.forEach(function (raw) {
        var source = nodeById.get(String(raw.source));
        var target = nodeById.get(String(raw.target));
        if (!source || !target)
            return;
        var link = {source: source, target: target, relation: String(raw.relation || ''),
                    raw: String(raw.raw || ''), support: Number(raw.support) || 1,
                    date: typeof raw.date === 'string' ? raw.date : null};
        links.push(link);
        source.facts.push(link);
        if (target !== source)
            target.facts.push(link);
    });
    nodes.forEach(function (node) {
        node.radius = 3 + Math.min(9, Math.sqrt(node.degree) * 1.4);
        node.tier = tierOf(node.type);
        node.facts.sort(function (a, b) { return b.support - a.support; });
    });

    // Types by count: the first few by name, the rest as "other".
    var typeCounts = new Map();
    nodes.forEach(function (node) { typeCounts.set(node.type, (typeCounts.get(node.type) || 0) + 1); });
    var typesByCount = Array.from(typeCounts.keys()).sort(function (a, b) {
        return typeCounts.get(b) - typeCounts.get(a) || (a < b ? -1 : a > b ? 1 : 0);
    });
    var namedTypes = typesByCount.slice(0, LEGEND_TYPES);
    var typeColour = new Map();
    namedTypes.forEach(function (type, i) { typeColour.set(type, PALETTE[i % PALETTE.length]); });
    nodes.forEach(function (node) {
        node.named = typeColour.has(node.type);
        node.colour = node.named ? typeColour.get(node.type) : OTHER_COLOUR;
    });
    var maxSupport = nodes.reduce(function (m, n) { return Math.max(m, n.support); }, 1);
    var labelOrder = nodes.slice().sort(function (a, b) {
        return b.degree - a.degree || b.support - a.support;
    });

    // ---- the view state -----------------------------------------------------

    var saved = (window.QZT_STATE && typeof window.QZT_STATE === 'object') ? window.QZT_STATE : {};
    var bundle = graph.meta && typeof graph.meta.bundle === 'string' ? graph.meta.bundle : '';
    var sameBundle = saved.bundle === bundle;
    var state = {
        projection: PROJECTIONS.indexOf(saved.projection) >= 0 ? saved.projection : 'constellation',
        search: typeof saved.search === 'string' ? saved.search.slice(0, 200) : '',
        hideOther: saved.hideOther === true,
        minSupport: Math.max(1, Math.min(maxSupport, Math.floor(Number(saved.minSupport) || 1))),
        hiddenTypes: Array.isArray(saved.hiddenTypes) ? saved.hiddenTypes.filter(function (x) {
            return typeof x === 'string';
        }) : [],
        legendOpen: saved.legendOpen !== false,
        selected: (sameBundle && typeof saved.selected === 'string' && nodeById.has(saved.selected))
            ? saved.selected : null
    };
    var view = {x: 0, y: 0, k: 1};
    var savedView = sameBundle && saved.view && typeof saved.view === 'object' ? saved.view : null;
    if (savedView && isFinite(savedView.x) && isFinite(savedView.y) && isFinite(savedView.k) && savedView.k > 0) {
        view = {x: Number(savedView.x), y: Number(savedView.y),
                k: Math.max(0.05, Math.min(8, Number(savedView.k)))};
    }
    var restoredView = !!savedView;

    var stateTimer = null;
    function postState() {
        clearTimeout(stateTimer);
        stateTimer = setTimeout(function () {
            var body = JSON.stringify({
                bundle: bundle, projection: state.projection, search: state.search,
                hideOther: state.hideOther, minSupport: state.minSupport,
                hiddenTypes: state.hiddenTypes, legendOpen: state.legendOpen,
                selected: state.selected, view: view
            });
            try {
                window.webkit.messageHandlers.atlasState.postMessage(body);
            } catch (e) { /* a page opened on its own */ }
        }, STATE_DELAY_MS);
    }

    // ---- filters ------------------------------------------------------------

    var query = '';
    function visible(node) {
        if (node.support < state.minSupport) return false;
        if (state.hideOther && !node.named) return false;
        var typeKey = node.named ? node.type : '\u0000other';
        return state.hiddenTypes.indexOf(typeKey) < 0;
    }
    function matches(node) {
        return query !== '' && node.label.toLowerCase().indexOf(query) >= 0;
    }
    var shownCount = 0;
    var matchCount = 0;
    function refilter() {
        query = state.search.trim().toLowerCase();
        shownCount = 0;
        matchCount = 0;
        nodes.forEach(function (node) {
            node.shown = visible(node);
            if (node.shown) {
                shownCount++;
                if (matches(node)) matchCount++;
            }
        });
        if (state.selected && !nodeById.get(state.selected).shown)
            state.selected = null;
        byId('search-count').textContent = query === '' ? ''
            : (matchCount > 0 ? matchCount + ' ' + t('search.matches') : t('search.none'));
        byId('showing').textContent = t('showing') + ' ' + shownCount + ' / ' + nodes.length;
        byId('no-match').hidden = shownCount > 0;
        renderLegend();
        renderDetails();
        draw();
    }

    // ---- layout -------------------------------------------------------------

    var width = 0;
    var height = 0;
    var booted = false;
    var big = nodes.length > BIG_GRAPH;

    var dates = nodes.filter(function (n) { return n.first; }).map(function (n) { return n.first; }).sort();
    function dateFraction(date) {
        if (!date || dates.length === 0) return null;
        var lo = 0, hi = dates.length;
        while (lo < hi) { var mid = (lo + hi) >> 1; if (dates[mid] < date) lo = mid + 1; else hi = mid; }
        return dates.length === 1 ? 0.5 : lo / (dates.length - 1);
    }
    nodes.forEach(function (node) { node.dateAt = dateFraction(node.first); });

    // Until the user moves or zooms the view, it follows the layout and the
    // page's size: the shown graph, with the names painted on it, fitted
    // into the area beside the panel.
    var followLayout = true;
    var FIT_GAP = 24;   // kept clear between the fitted graph and the cards and edges

    // The area the graph is fitted into, in canvas pixels: right of the
    // panel, below the top band, which is the application's (its memory-off
    // banner and refresh chip stand there, centred, 56 px from the top,
    // over the graph whenever they show), and above the hints and the count
    // of what is shown where they stand on the graph's side.
    function fitArea() {
        var page = canvas.getBoundingClientRect();
        var panel = byId('panel').getBoundingClientRect();
        var area = {left: Math.min(panel.right - page.left + FIT_GAP, width * 0.5),
                    right: width - FIT_GAP, top: APP_BAND, bottom: height - FIT_GAP};
        ['hints', 'showing'].forEach(function (id) {
            var r = byId(id).getBoundingClientRect();
            if (r.width === 0 || r.height === 0) return;
            if (r.right - page.left > area.left && r.left - page.left < area.right)
                area.bottom = Math.min(area.bottom, r.top - page.top - FIT_GAP / 2);
        });
        return area;
    }

    // What the fit keeps in the area, each at a point of the graph (x, y,
    // in graph units) with a box around it in pixels, which does not grow
    // as the view zooms: the shown graph's extent, the names of the
    // memories painted by default beside their dots, and the names the
    // projection paints around the graph.
    function fitItems(b, areaWidth) {
        var items = [{x: b.minX, y: b.minY, left: 0, right: 0, top: 0, bottom: 0},
                     {x: b.maxX, y: b.maxY, left: 0, right: 0, top: 0, bottom: 0}];
        var text = function (x, y, left, textWidth, top, bottom) {
            items.push({x: x, y: y, left: left, right: left + textWidth, top: top, bottom: bottom});
        };
        context.font = NODE_FONT;
        var focus = state.selected ? neighbours(state.selected) : null;
        namedNodes(focus, LABELS_DRAWN, false, null).forEach(function (n) {
            // A name wider than half the area does not shrink the graph
            // further: it is painted on its dot's other side where it
            // would pass the edge.
            var textWidth = Math.min(areaWidth / 2, context.measureText(nameText(n)).width);
            text(n.x + n.radius, n.y, NAME_OFFSET, textWidth, -7, 8);
        });
        if (state.projection === 'strata' || state.projection === 'timeline') {
            var laneGap = SPAN / (TIERS.length + 1);
            TIERS.forEach(function (tier, i) {
                text(b.maxX, (i - (TIERS.length - 1) / 2) * laneGap, TIER_OFFSET,
                     guideWidth(t('tier.' + tier)), -7, 7);
            });
        }
        if (state.projection === 'timeline') {
            if (dates.length) {
                text(-BAND / 2, b.maxY, 0, guideWidth(dates[0]), 0, DATE_OFFSET + 4);
                var lastWidth = guideWidth(dates[dates.length - 1]);
                text(BAND / 2, b.maxY, -lastWidth, lastWidth, 0, DATE_OFFSET + 4);
            }
            if (dates.length < nodes.length) {
                var undated = guideWidth(t('timeline.undated'));
                text(UNDATED_X, b.maxY, -undated / 2, undated, 0, DATE_OFFSET + 4);
            }
        } else if (state.projection === 'attention') {
            var rim = guideWidth(t('attention.rim'));
            text(0, -RIM, -rim / 2, rim, -RING_OFFSET - 12, 0);
        } else if (state.projection === 'domains') {
            domainLabelPoints().forEach(function (point) {
                var name = point.key === '\u0000other' ? t('legend.otherShort') : point.key;
                var nameWidth = guideWidth(name);
                text(point.x, point.y, -nameWidth / 2, nameWidth, -12, 4);
            });
        }
        return items;
    }

    // How wide and tall the items are at the scale k, and where they start.
    function fitSpan(items, k) {
        var span = {minX: Infinity, maxX: -Infinity, minY: Infinity, maxY: -Infinity};
        items.forEach(function (item) {
            span.minX = Math.min(span.minX, item.x * k + item.left);
            span.maxX = Math.max(span.maxX, item.x * k + item.right);
            span.minY = Math.min(span.minY, item.y * k + item.top);
            span.maxY = Math.max(span.maxY, item.y * k + item.bottom);
        });
        span.width = span.maxX - span.minX;
        span.height = span.maxY - span.minY;
        return span;
    }

    function fitView() {
        var minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
        nodes.forEach(function (n) {
            if (!n.shown) return;
            minX = Math.min(minX, n.x - n.radius); maxX = Math.max(maxX, n.x + n.radius);
            minY = Math.min(minY, n.y - n.radius); maxY = Math.max(maxY, n.y + n.radius);
        });
        if (!isFinite(minX)) return;
        if (state.projection === 'timeline') {
            if (dates.length < nodes.length) minX = Math.min(minX, UNDATED_X - 40);
            minX = Math.min(minX, -BAND / 2); maxX = Math.max(maxX, BAND / 2);
        } else if (state.projection === 'attention') {
            minX = Math.min(minX, -RIM); maxX = Math.max(maxX, RIM);
            minY = Math.min(minY, -RIM); maxY = Math.max(maxY, RIM);
        } else if (state.projection === 'domains') {
            domainLabelPoints().forEach(function (point) {
                minX = Math.min(minX, point.x); maxX = Math.max(maxX, point.x);
                minY = Math.min(minY, point.y); maxY = Math.max(maxY, point.y);
            });
        }
        if (state.projection === 'strata' || state.projection === 'timeline') {
            // Every lane, named or not, lies in the frame.
            var laneGap = SPAN / (TIERS.length + 1), outer = (TIERS.length - 1) / 2 * laneGap;
            minY = Math.min(minY, -outer - 10); maxY = Math.max(maxY, outer + 10);
        }
        bounds = {minX: minX, maxX: maxX, minY: minY, maxY: maxY};
        var area = fitArea();
        var areaW = Math.max(80, area.right - area.left), areaH = Math.max(80, area.bottom - area.top);
        var items = fitItems(bounds, areaW);
        var fits = function (k) {
            var span = fitSpan(items, k);
            return span.width <= areaW && span.height <= areaH;
        };
        // The largest scale up to 2 at which everything fits; where not even
        // the smallest does (a page too small for the names), the graph alone.
        var lo = 0.05, hi = 2, k;
        if (fits(hi)) {
            k = hi;
        } else if (fits(lo)) {
            for (var step = 0; step < 40; step++) {
                var mid = (lo + hi) / 2;
                if (fits(mid)) lo = mid; else hi = mid;
            }
            k = lo;
        } else {
            items = items.slice(0, 2);
            k = Math.max(0.05, Math.min(2, areaW / Math.max(1, maxX - minX), areaH / Math.max(1, maxY - minY)));
        }
        var span = fitSpan(items, k);
        view.k = k;
        view.x = area.left + (areaW - span.width) / 2 - span.minX - width / 2;
        view.y = area.top + (areaH - span.height) / 2 - span.minY - height / 2;
    }
    var simulation = d3.forceSimulation(nodes)
        .alphaDecay(big ? 0.05 : 0.0228)
        .velocityDecay(0.35)
        .on('tick', function () {
            if (followLayout) fitView();
            // The last stretch of the layout barely moves: no need to say so.
            if (simulation.alpha() < 0.08) showStatus('');
            draw();
        })
        .on('end', function () { showStatus(''); draw(); });
    simulation.stop();

    function setProjection(name) {
        state.projection = name;
        var span = SPAN;
        var cx = 0, cy = 0;
        var linkForce = d3.forceLink(links).distance(big ? 20 : 36).strength(function (l) {
            return 1 / Math.min(l.source.degree || 1, l.target.degree || 1);
        });
        simulation
            .force('link', null).force('charge', null).force('x', null)
            .force('y', null).force('radial', null).force('collide', null).force('center', null);
        simulation.force('charge', d3.forceManyBody().strength(big ? -8 : -40).theta(big ? 1.2 : 0.9)
                                     .distanceMax(big ? 120 : 400));
        if (!big)
            simulation.force('collide', d3.forceCollide(function (n) { return n.radius + 2; }));

        if (name === 'constellation') {
            simulation.force('link', linkForce)
                .force('x', d3.forceX(cx).strength(0.03)).force('y', d3.forceY(cy).strength(0.03));
        } else if (name === 'strata') {
            var rowGap = span / (TIERS.length + 1);
            simulation.force('link', linkForce.strength(0.02))
                .force('x', d3.forceX(cx).strength(0.02))
                .force('y', d3.forceY(function (n) {
                    return (TIERS.indexOf(n.tier) - (TIERS.length - 1) / 2) * rowGap;
                }).strength(0.6));
        } else if (name === 'domains') {
            var centres = new Map();
            var keys = namedTypes.concat(['\u0000other']);
            keys.forEach(function (key, i) {
                var angle = (i / keys.length) * 2 * Math.PI - Math.PI / 2;
                centres.set(key, {x: Math.cos(angle) * span * 0.32, y: Math.sin(angle) * span * 0.32});
            });
            var centreOf = function (n) { return centres.get(n.named ? n.type : '\u0000other'); };
            simulation.force('link', linkForce.strength(0.01))
                .force('x', d3.forceX(function (n) { return centreOf(n).x; }).strength(0.25))
                .force('y', d3.forceY(function (n) { return centreOf(n).y; }).strength(0.25));
        } else if (name === 'timeline') {
            // Lanes by tier, across the dates; the undated to one side.
            var laneGap = span / (TIERS.length + 1);
            simulation.force('link', linkForce.strength(0.01))
                .force('x', d3.forceX(function (n) {
                    return n.dateAt === null ? UNDATED_X : -BAND / 2 + n.dateAt * BAND;
                }).strength(0.8))
                .force('y', d3.forceY(function (n) {
                    return (TIERS.indexOf(n.tier) - (TIERS.length - 1) / 2) * laneGap;
                }).strength(0.4));
        } else if (name === 'attention') {
            var logMax = Math.log(maxSupport + 1);
            simulation.force('link', linkForce.strength(0.01))
                .force('radial', d3.forceRadial(function (n) {
                    return (RIM - 12) * (1 - Math.log(n.support + 1) / (logMax || 1)) + 12;
                }).strength(0.7));
        }
        renderProjections();
        showStatus(booted ? t('busy') : t('boot'));
        booted = true;
        simulation.alpha(1).restart();
        draw();
    }

    // ---- drawing ------------------------------------------------------------

    var pixelRatio = 1;
    var hovered = null;
    function resize() {
        pixelRatio = window.devicePixelRatio || 1;
        width = canvas.clientWidth;
        height = canvas.clientHeight;
        canvas.width = Math.max(1, Math.round(width * pixelRatio));
        canvas.height = Math.max(1, Math.round(height * pixelRatio));
        // A settled layout no longer refits it on its ticks: the graph
        // follows the page as the window grows or shrinks.
        if (followLayout) fitView();
        draw();
    }

    function toScreen(node) {
        return {x: width / 2 + view.x + node.x * view.k, y: height / 2 + view.y + node.y * view.k};
    }
    function toGraph(px, py) {
        return {x: (px - width / 2 - view.x) / view.k, y: (py - height / 2 - view.y) / view.k};
    }

    function neighbours(id) {
        var set = new Set();
        var node = nodeById.get(id);
        if (node) node.facts.forEach(function (l) { set.add(l.source.id); set.add(l.target.id); });
        return set;
    }

    var drawPending = false;
    function draw() {
        if (drawPending) return;
        drawPending = true;
        requestAnimationFrame(function () { drawPending = false; paint(); });
    }

    var bounds = null; // the shown nodes' extent in graph units, kept by fitView
    function screenX(gx) { return width / 2 + view.x + gx * view.k; }
    function screenY(gy) { return height / 2 + view.y + gy * view.k; }

    // ---- the projections' names on the graph --------------------------------

    // The names a projection paints on the graph (its tiers, dates, rings
    // and kinds) are painted, not laid out: each is placed here so that it
    // lies whole on the canvas and off the cards over it (the panel, a
    // memory's detail, the hints, a message) and off the names placed before
    // it. A name goes where its anchor puts it if there is room; else it
    // slides along its line to the nearest room (or to another anchor's);
    // else it is shortened with an ellipsis to the widest room near it; a
    // name that must read whole (a date) or that has no room is left out.
    var GUIDE_FONT = '600 11px system-ui, sans-serif';
    var GUIDE_EDGE = 4;       // kept clear along the canvas's edges
    var GUIDE_CLEARANCE = 6;  // kept clear around a card
    var GUIDE_GAP = 2;        // kept clear between two names
    var TIER_OFFSET = 18;     // a lane's name from the lanes' end
    var DATE_OFFSET = 22;     // the dates' line below the timeline
    var RING_OFFSET = 8;      // a ring's name above (or below) it
    var ELLIPSIS = '\u2026';

    function guideWidth(text) {
        context.font = GUIDE_FONT;
        return context.measureText(text).width;
    }

    // What the names keep clear of, in canvas pixels: every card shown, and
    // the count of what is shown in the corner.
    function guideObstacles() {
        var area = canvas.getBoundingClientRect();
        var out = [];
        Array.prototype.forEach.call(document.querySelectorAll('.card, .showing'), function (element) {
            if (element.getClientRects().length === 0) return;
            var r = element.getBoundingClientRect();
            if (r.width === 0 || r.height === 0) return;
            out.push({left: r.left - area.left - GUIDE_CLEARANCE, right: r.right - area.left + GUIDE_CLEARANCE,
                      top: r.top - area.top - GUIDE_CLEARANCE, bottom: r.bottom - area.top + GUIDE_CLEARANCE});
        });
        return out;
    }

    // The stretches of the line from `top` to `bottom` that no obstacle covers.
    function freeStretches(top, bottom, obstacles) {
        var stretches = [{left: GUIDE_EDGE, right: width - GUIDE_EDGE}];
        obstacles.forEach(function (o) {
            if (o.bottom <= top || bottom <= o.top) return;
            var next = [];
            stretches.forEach(function (s) {
                if (o.right <= s.left || s.right <= o.left) { next.push(s); return; }
                if (s.left < o.left) next.push({left: s.left, right: o.left});
                if (o.right < s.right) next.push({left: o.right, right: s.right});
            });
            stretches = next;
        });
        return stretches.filter(function (s) { return s.right - s.left > 0; });
    }

    // The longest start of `text` that, with an ellipsis, is at most
    // `room` wide; null when not even two of its characters fit.
    function shortened(text, room) {
        var characters = Array.from(text);
        if (characters.length < 3) return null;
        var lo = 0, hi = characters.length - 1;
        while (lo < hi) {
            var mid = (lo + hi + 1) >> 1;
            if (context.measureText(characters.slice(0, mid).join('') + ELLIPSIS).width <= room) lo = mid;
            else hi = mid - 1;
        }
        return lo >= 2 ? characters.slice(0, lo).join('') + ELLIPSIS : null;
    }

    function better(score, than) {
        for (var i = 0; i < score.length; i++) {
            if (score[i] !== than[i]) return score[i] < than[i];
        }
        return false;
    }

    function createGuidePainter(names) {
        var obstacles = guideObstacles().concat(names);
        var placed = [];
        var metrics = context.measureText('Hg\u4eba\u7269');
        var ascent = Math.max(metrics.fontBoundingBoxAscent || 0, metrics.actualBoundingBoxAscent || 0, 9);
        var descent = Math.max(metrics.fontBoundingBoxDescent || 0, metrics.actualBoundingBoxDescent || 0, 3);
        // Paints `text` at the first anchor that has room (each anchor an
        // {x, y, align} as fillText takes them); `whole`: never shortened;
        // `trial`: only tells whether it would be painted whole where its
        // first anchor puts it.
        return function (text, anchors, whole, trial) {
            var textWidth = context.measureText(text).width;
            var best = null;
            anchors.forEach(function (anchor, order) {
                var top = anchor.y - ascent, bottom = anchor.y + descent;
                if (top < GUIDE_EDGE || bottom > height - GUIDE_EDGE) return;
                var wanted = anchor.x - (anchor.align === 'center' ? textWidth / 2
                                          : anchor.align === 'right' ? textWidth : 0);
                var all = obstacles.concat(placed.map(function (p) {
                    return {left: p.left - GUIDE_GAP, right: p.right + GUIDE_GAP,
                            top: p.top - GUIDE_GAP, bottom: p.bottom + GUIDE_GAP};
                }));
                freeStretches(top, bottom, all).forEach(function (s) {
                    var room = s.right - s.left;
                    var fits = room >= textWidth;
                    var left = fits ? Math.max(s.left, Math.min(wanted, s.right - textWidth)) : s.left;
                    var shown = fits ? text : (whole ? null : shortened(text, room));
                    if (shown === null) return;
                    // Whole before shortened; a whole name moved the least,
                    // a shortened one in the widest room; then the first
                    // anchor.
                    var score = [fits ? 0 : 1, fits ? Math.round(Math.abs(left - wanted)) : -Math.round(room),
                                 order];
                    if (!best || better(score, best.score))
                        best = {score: score, text: shown, left: left, y: anchor.y, top: top, bottom: bottom};
                });
            });
            if (trial) return !!best && best.score[0] === 0 && best.score[1] === 0 && best.score[2] === 0;
            if (!best) return;
            var shownWidth = context.measureText(best.text).width;
            placed.push({left: best.left, right: best.left + shownWidth, top: best.top, bottom: best.bottom});
            context.textAlign = 'left';
            context.fillText(best.text, best.left, best.y);
        };
    }

    // The lanes of the strata and the timeline: the tiers' names in a
    // column at the lanes' right ends, or at their left ends where more of
    // them have room there; a name with no room on its side goes to the
    // other.
    function paintTierLabels(paintGuide, leftOf, rightOf) {
        var rowGap = SPAN / (TIERS.length + 1);
        var rows = TIERS.map(function (tier, i) {
            var y = screenY((i - (TIERS.length - 1) / 2) * rowGap) + 4;
            return {text: t('tier.' + tier), right: {x: screenX(rightOf) + TIER_OFFSET, y: y, align: 'left'},
                    left: {x: screenX(leftOf) - TIER_OFFSET, y: y, align: 'right'}};
        });
        var roomy = function (side) {
            return rows.filter(function (row) { return paintGuide(row.text, [row[side]], false, true); }).length;
        };
        var first = roomy('left') > roomy('right') ? 'left' : 'right';
        var second = first === 'left' ? 'right' : 'left';
        rows.forEach(function (row) { paintGuide(row.text, [row[first], row[second]]); });
    }

    // Where the domains projection names its kinds, in graph units.
    function domainLabelPoints() {
        var keys = namedTypes.concat(['\u0000other']);
        return keys.map(function (key, i) {
            var angle = (i / keys.length) * 2 * Math.PI - Math.PI / 2;
            return {key: key, x: Math.cos(angle) * SPAN * 0.46, y: Math.sin(angle) * SPAN * 0.46};
        });
    }

    function paintGuides(names) {
        // With nothing shown there is nothing to name, and the message that
        // says so stands alone.
        if (shownCount === 0 || state.projection === 'constellation')
            return;
        context.fillStyle = colours.textSecondary;
        context.strokeStyle = colours.border;
        context.font = GUIDE_FONT;
        context.globalAlpha = 0.75;
        var paintGuide = createGuidePainter(names);
        var b = bounds || {minX: -SPAN / 2, maxX: SPAN / 2, minY: -SPAN / 2, maxY: SPAN / 2};
        if (state.projection === 'strata') {
            paintTierLabels(paintGuide, b.minX, b.maxX);
        } else if (state.projection === 'timeline') {
            var y = screenY(b.maxY) + DATE_OFFSET;
            // The dates first: they mark the ends of the band and read whole.
            if (dates.length) {
                paintGuide(dates[0], [{x: screenX(-BAND / 2), y: y, align: 'left'}], true);
                if (dates[dates.length - 1] !== dates[0])
                    paintGuide(dates[dates.length - 1], [{x: screenX(BAND / 2), y: y, align: 'right'}], true);
            }
            if (dates.length < nodes.length)
                paintGuide(t('timeline.undated'), [{x: screenX(UNDATED_X), y: y, align: 'center'}]);
            paintTierLabels(paintGuide, Math.min(b.minX, -BAND / 2), Math.max(b.maxX, BAND / 2));
        } else if (state.projection === 'attention') {
            // Two faint rings: the often recalled near the middle, the rest
            // outside; each named above its ring, or below it.
            var core = (RIM - 12) * 0.3 + 12;
            [[core, 'attention.core'], [RIM, 'attention.rim']].forEach(function (ring) {
                context.globalAlpha = 0.5;
                context.lineWidth = 1;
                context.beginPath();
                context.arc(screenX(0), screenY(0), ring[0] * view.k, 0, 2 * Math.PI);
                context.stroke();
                context.globalAlpha = 0.75;
                paintGuide(t(ring[1]), [{x: screenX(0), y: screenY(-ring[0]) - RING_OFFSET, align: 'center'},
                                        {x: screenX(0), y: screenY(ring[0]) + RING_OFFSET + 10,
                                         align: 'center'}]);
            });
        } else if (state.projection === 'domains') {
            // Each group with something shown in it is named.
            var occupied = new Set();
            nodes.forEach(function (n) { if (n.shown) occupied.add(n.named ? n.type : '\u0000other'); });
            domainLabelPoints().forEach(function (point) {
                if (!occupied.has(point.key)) return;
                var name = point.key === '\u0000other' ? t('legend.otherShort') : point.key;
                paintGuide(name, [{x: screenX(point.x), y: screenY(point.y), align: 'center'}]);
            });
        }
        context.globalAlpha = 1;
    }

    // The memories whose names are painted: the selected and its
    // neighbours, the matches, the hovered (`withHovered`) and, with none
    // selected or searched, the best-connected `budget`; of those `accepts`
    // takes, when it is given (the ones on the page).
    var NODE_FONT = '11px system-ui, sans-serif';
    var NAME_OFFSET = 4;  // a name from its dot
    function namedNodes(focus, budget, withHovered, accepts) {
        var named = new Set();
        var out = [];
        var name = function (n) {
            if (!n || !n.shown || named.has(n) || (accepts && !accepts(n))) return;
            named.add(n);
            out.push(n);
        };
        if (focus) focus.forEach(function (id) { name(nodeById.get(id)); });
        if (query !== '') nodes.forEach(function (n) { if (named.size < 400 && matches(n)) name(n); });
        if (withHovered) name(hovered);
        if (!focus && query === '') {
            for (var i = 0; i < labelOrder.length && named.size < budget; i++) name(labelOrder[i]);
        }
        return out;
    }
    function nameText(n) {
        return n.label.length > 40 ? n.label.slice(0, 39) + '\u2026' : n.label;
    }

    // The memories' names in screen space (more as the view zooms in), each
    // as {text, x, y, left, right, top, bottom}. A name goes right of its
    // dot; where the page's edge or a card comes first, left of it; where
    // neither side has room, into the room its line has, shortened to it.
    function nodeNames(focus) {
        context.font = NODE_FONT;
        var budget = Math.round(LABELS_DRAWN * Math.max(0.5, Math.min(4, view.k)));
        var cards = guideObstacles();
        var onPage = function (n) {
            var p = toScreen(n);
            return !(p.x < -100 || p.y < -20 || p.x > width + 20 || p.y > height + 20);
        };
        return namedNodes(focus, budget, true, onPage).map(function (n) {
            var p = toScreen(n);
            var text = nameText(n);
            var textWidth = context.measureText(text).width;
            var y = p.y + 4, top = y - 11, bottom = y + 4;
            var reach = n.radius * view.k + NAME_OFFSET;
            var lo = GUIDE_EDGE, hi = width - GUIDE_EDGE;
            cards.forEach(function (card) {
                if (card.bottom <= top || bottom <= card.top) return;
                if (card.right <= p.x) lo = Math.max(lo, card.right);
                else if (card.left >= p.x) hi = Math.min(hi, card.left);
            });
            var x = p.x + reach;
            if (x + textWidth > hi) {
                if (p.x - reach - textWidth >= lo) {
                    x = p.x - reach - textWidth;
                } else {
                    if (textWidth > hi - lo) {
                        text = shortened(text, hi - lo) || text;
                        textWidth = context.measureText(text).width;
                    }
                    x = Math.max(lo, Math.min(x, hi - textWidth));
                }
            }
            return {text: text, x: x, y: y, left: x - 2, right: x + textWidth + 2, top: top, bottom: bottom};
        });
    }

    function paint() {
        context.setTransform(pixelRatio, 0, 0, pixelRatio, 0, 0);
        context.clearRect(0, 0, width, height);
        if (nodes.length === 0) return;
        var focus = state.selected ? neighbours(state.selected) : null;
        // The memories' names are chosen first: the projection's own names
        // keep clear of them.
        var names = nodeNames(focus);
        paintGuides(names);

        context.save();
        context.translate(width / 2 + view.x, height / 2 + view.y);
        context.scale(view.k, view.k);

        // Links: faint, the selected entity's stronger.
        context.lineWidth = 1 / view.k;
        context.strokeStyle = colours.textSecondary;
        context.globalAlpha = focus ? 0.08 : (big ? 0.12 : 0.22);
        context.beginPath();
        links.forEach(function (l) {
            if (!l.source.shown || !l.target.shown) return;
            context.moveTo(l.source.x, l.source.y);
            context.lineTo(l.target.x, l.target.y);
        });
        context.stroke();
        if (focus) {
            context.globalAlpha = 0.75;
            context.strokeStyle = colours.accent;
            context.lineWidth = 1.5 / view.k;
            context.beginPath();
            nodeById.get(state.selected).facts.forEach(function (l) {
                if (!l.source.shown || !l.target.shown) return;
                context.moveTo(l.source.x, l.source.y);
                context.lineTo(l.target.x, l.target.y);
            });
            context.stroke();
        }

        // Nodes.
        nodes.forEach(function (n) {
            if (!n.shown) return;
            var dim = (focus && !focus.has(n.id)) || (query !== '' && !matches(n));
            context.globalAlpha = dim ? 0.18 : 1;
            context.fillStyle = n.colour;
            context.beginPath();
            context.arc(n.x, n.y, n.radius, 0, 2 * Math.PI);
            context.fill();
            if (n.id === state.selected || n === hovered || (query !== '' && matches(n))) {
                context.globalAlpha = 1;
                context.lineWidth = 2 / view.k;
                context.strokeStyle = n.id === state.selected ? colours.text : colours.accent;
                context.stroke();
            }
        });
        context.restore();

        // The memories' names over everything else.
        context.globalAlpha = 1;
        context.font = NODE_FONT;
        context.textAlign = 'left';
        context.lineWidth = 3;
        context.strokeStyle = colours.surface;
        context.fillStyle = colours.text;
        names.forEach(function (name) {
            context.strokeText(name.text, name.x, name.y);
            context.fillText(name.text, name.x, name.y);
        });
    }

    // ---- the panels ---------------------------------------------------------

    function renderProjections() {
        var box = byId('projections');
        box.replaceChildren();
        PROJECTIONS.forEach(function (name) {
            var button = document.createElement('button');
            button.type = 'button';
            button.setAttribute('role', 'tab');
            button.setAttribute('aria-selected', String(name === state.projection));
            button.textContent = t('proj.' + name);
            button.addEventListener('click', function () {
                if (state.projection !== name) { followLayout = true; setProjection(name); postState(); }
            });
            box.appendChild(button);
        });
    }

    function renderLegend() {
        var list = byId('legend');
        list.replaceChildren();
        list.hidden = !state.legendOpen;
        var rows = namedTypes.map(function (type) {
            return {key: type, name: type, colour: typeColour.get(type), count: typeCounts.get(type)};
        });
        var otherCount = nodes.length - rows.reduce(function (s, r) { return s + r.count; }, 0);
        if (otherCount > 0)
            rows.push({key: '\u0000other', name: t('legend.other'), colour: OTHER_COLOUR, count: otherCount});
        rows.forEach(function (row) {
            var item = document.createElement('li');
            var off = state.hiddenTypes.indexOf(row.key) >= 0 || (state.hideOther && row.key === '\u0000other');
            item.className = off ? 'off' : '';
            var swatch = document.createElement('span');
            swatch.className = 'swatch';
            swatch.style.background = row.colour;
            var name = document.createElement('span');
            name.className = 'name';
            name.textContent = row.name;
            name.title = row.name;
            var count = document.createElement('span');
            count.className = 'count';
            count.textContent = String(row.count);
            item.append(swatch, name, count);
            item.addEventListener('click', function () {
                var at = state.hiddenTypes.indexOf(row.key);
                if (at >= 0) state.hiddenTypes.splice(at, 1); else state.hiddenTypes.push(row.key);
                refilter();
                postState();
            });
            list.appendChild(item);
        });
    }

    function renderDetails() {
        var panel = byId('details');
        var node = state.selected ? nodeById.get(state.selected) : null;
        panel.hidden = !node;
        if (!node) return;
        byId('details-title').textContent = node.label;
        var meta = byId('details-meta');
        meta.replaceChildren();
        [['meta.type', node.type], ['meta.scope', node.scope || '\u2014'],
         ['meta.degree', String(node.degree)], ['meta.support', String(node.support)]].forEach(function (row) {
            var dt = document.createElement('dt');
            dt.textContent = t(row[0]);
            var dd = document.createElement('dd');
            dd.textContent = row[1];
            meta.append(dt, dd);
        });
        byId('facts-title').textContent = t('facts');
        var list = byId('facts');
        list.replaceChildren();
        node.facts.slice(0, FACTS_SHOWN).forEach(function (l) {
            var item = document.createElement('li');
            var other = l.source === node ? l.target : l.source;
            var subject = document.createElement('span');
            subject.textContent = l.source === node ? node.label : other.label;
            if (l.source !== node) { subject.className = 'other'; subject.addEventListener('click', function () { select(other.id); }); }
            var relation = document.createElement('span');
            relation.className = 'relation';
            relation.textContent = ' ' + (l.raw || l.relation) + ' ';
            var object = document.createElement('span');
            object.textContent = l.target === node ? node.label : other.label;
            if (l.target !== node) { object.className = 'other'; object.addEventListener('click', function () { select(other.id); }); }
            item.append(subject, relation, object);
            list.appendChild(item);
        });
        if (node.facts.length > FACTS_SHOWN) {
            var more = document.createElement('li');
            more.className = 'more';
            more.textContent = '+' + (node.facts.length - FACTS_SHOWN) + ' ' + t('facts.more');
            list.appendChild(more);
        }
    }

    function select(id) {
        state.selected = id && nodeById.has(id) ? id : null;
        renderDetails();
        draw();
        postState();
    }

    function resetFilters() {
        state.search = '';
        state.hideOther = false;
        state.minSupport = 1;
        state.hiddenTypes = [];
        byId('search').value = '';
        byId('hide-other').checked = false;
        byId('min-support').value = '1';
        byId('min-support-value').textContent = '1';
        refilter();
        postState();
    }

    // ---- input --------------------------------------------------------------

    function nodeAt(px, py) {
        var p = toGraph(px, py);
        var best = null, bestDistance = Infinity;
        var reach = 8 / view.k;
        nodes.forEach(function (n) {
            if (!n.shown) return;
            var dx = n.x - p.x, dy = n.y - p.y;
            var d = Math.sqrt(dx * dx + dy * dy) - n.radius;
            if (d < reach && d < bestDistance) { best = n; bestDistance = d; }
        });
        return best;
    }

    var drag = null;
    canvas.addEventListener('mousedown', function (event) {
        var node = nodeAt(event.offsetX, event.offsetY);
        drag = {node: node, startX: event.offsetX, startY: event.offsetY,
                viewX: view.x, viewY: view.y, moved: false};
        canvas.classList.add('dragging');
        if (node) { node.fx = node.x; node.fy = node.y; }
    });
    window.addEventListener('mousemove', function (event) {
        var rect = canvas.getBoundingClientRect();
        var px = event.clientX - rect.left, py = event.clientY - rect.top;
        if (!drag) {
            var over = event.target === canvas ? nodeAt(px, py) : null;
            if (over !== hovered) { hovered = over; canvas.classList.toggle('over-node', !!over); draw(); }
            return;
        }
        var dx = px - drag.startX, dy = py - drag.startY;
        if (Math.abs(dx) + Math.abs(dy) > 3) drag.moved = true;
        if (!drag.moved) return;
        if (drag.node) {
            var p = toGraph(px, py);
            drag.node.fx = p.x; drag.node.fy = p.y;
            simulation.alphaTarget(0.2).restart();
        } else {
            followLayout = false;
            view.x = drag.viewX + dx; view.y = drag.viewY + dy;
            draw();
        }
    });
    window.addEventListener('mouseup', function () {
        if (!drag) return;
        canvas.classList.remove('dragging');
        var ended = drag;
        drag = null;
        if (ended.node) { ended.node.fx = null; ended.node.fy = null; simulation.alphaTarget(0); }
        if (!ended.moved) select(ended.node ? ended.node.id : null);
        else postState();
    });
    canvas.addEventListener('wheel', function (event) {
        event.preventDefault();
        var factor = Math.exp(-event.deltaY * 0.0015);
        var k = Math.max(0.05, Math.min(8, view.k * factor));
        var px = event.offsetX - width / 2, py = event.offsetY - height / 2;
        view.x = px - (px - view.x) * (k / view.k);
        view.y = py - (py - view.y) * (k / view.k);
        view.k = k;
        followLayout = false;
        draw();
        postState();
    }, {passive: false});
    window.addEventListener('keydown', function (event) {
        if (event.key === 'Escape') {
            if (document.activeElement === byId('search') && state.search !== '') {
                resetSearch();
            } else {
                select(null);
            }
        }
    });
    function resetSearch() {
        state.search = '';
        byId('search').value = '';
        refilter();
        postState();
    }

    byId('search').addEventListener('input', function (event) {
        state.search = event.target.value.slice(0, 200);
        refilter();
        postState();
    });
    byId('search').addEventListener('keydown', function (event) {
        if (event.key !== 'Enter') return;
        var first = nodes.find(function (n) { return n.shown && matches(n); });
        if (first) {
            select(first.id);
            var p = toScreen(first);
            view.x -= p.x - width / 2;
            view.y -= p.y - height / 2;
            draw();
        }
    });
    byId('hide-other').addEventListener('change', function (event) {
        state.hideOther = event.target.checked;
        refilter();
        postState();
    });
    byId('min-support').addEventListener('input', function (event) {
        state.minSupport = Math.max(1, Number(event.target.value) || 1);
        byId('min-support-value').textContent = String(state.minSupport);
        refilter();
        postState();
    });
    byId('legend-toggle').addEventListener('click', function () {
        state.legendOpen = !state.legendOpen;
        renderLegend();
        postState();
    });
    byId('reset').addEventListener('click', resetFilters);
    byId('no-match-reset').addEventListener('click', resetFilters);
    window.addEventListener('resize', resize);

    // ---- start --------------------------------------------------------------

    byId('bundle-label').textContent = t('bundle');
    byId('bundle-name').textContent = bundle;
    // The line elides as a whole (a long name pushes the label's line past
    // the panel): hovering anywhere on it shows it whole.
    byId('bundle-name').parentElement.title = t('bundle') + ' ' + bundle;
    var search = byId('search');
    search.placeholder = t('search.placeholder');
    search.value = state.search;
    byId('types-title').textContent = t('sec.types');
    byId('legend-toggle').textContent = t('legend.toggle');
    byId('filters-title').textContent = t('sec.filters');
    byId('hide-other-label').textContent = t('filter.hideOther');
    byId('hide-other').checked = state.hideOther;
    byId('min-support-label').textContent = t('filter.minSupport');
    var slider = byId('min-support');
    slider.max = String(Math.max(1, Math.min(maxSupport, 50)));
    slider.value = String(state.minSupport);
    byId('min-support-value').textContent = String(state.minSupport);
    byId('reset').textContent = t('reset');
    byId('hint1').textContent = t('hint.line1');
    byId('hint2').textContent = t('hint.line2');
    byId('hint3').textContent = t('hint.line3');
    byId('no-match-text').textContent = t('noMatch');
    byId('no-match-reset').textContent = t('noMatch.reset');

    // Start on a small spiral so the first frames already look like a graph.
    nodes.forEach(function (n, i) {
        var r = 6 * Math.sqrt(i + 0.5), a = i * 2.399963;
        n.x = r * Math.cos(a); n.y = r * Math.sin(a);
    });
    resize();
    refilter();
    followLayout = !restoredView;
    setProjection(state.projection);
    // Most of the layout before the first frame: the page opens on a graph
    // that only settles, not on one that is still flying apart.
    simulation.tick(big ? 30 : 160);
    if (followLayout) fitView();
    if (simulation.alpha() < 0.08) showStatus('');
    draw();

    // What tests and the view state read of the page.
    window.__atlas = Object.freeze({
        nodeCount: function () { return nodes.length; },
        shownCount: function () { return shownCount; },
        selected: function () { return state.selected; },
        projection: function () { return state.projection; },
        settled: function () { return simulation.alpha() < simulation.alphaMin(); },
        screenPosition: function (id) {
            var n = nodeById.get(id);
            if (!n) return null;
            var p = toScreen(n);
            var rect = canvas.getBoundingClientRect();
            return {x: p.x + rect.left, y: p.y + rect.top};
        },
        background: function () { return getComputedStyle(document.body).backgroundColor; }
    });
})();
