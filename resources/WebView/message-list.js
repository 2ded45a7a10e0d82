// The transcript page. The application drives it through the global
// functions below and hears back through "bridge" posts. Markdown is
// rendered by markdown-it with raw HTML off, so message text never becomes
// markup; every other text goes into the document as text nodes.
(function () {
    'use strict';

    // --- plumbing -----------------------------------------------------------

    function post(body) {
        try {
            window.webkit.messageHandlers.bridge.postMessage(body);
        } catch (e) { /* no bridge: a page opened on its own */ }
    }

    window.__i18n = window.__i18n || {};
    function t(key, fallback) {
        var value = window.__i18n[key];
        return typeof value === 'string' && value !== '' ? value : fallback;
    }

    function el(tag, className, text) {
        var node = document.createElement(tag);
        if (className) node.className = className;
        if (text !== undefined && text !== null) node.textContent = text;
        return node;
    }

    // Whether the keyboard is on a control inside node. The controls of an
    // answered card go away, and with them the keyboard: the host then hands
    // it to the composer, so that what is typed next is not lost.
    function holdsKeyboard(node) {
        return document.hasFocus() && node.contains(document.activeElement);
    }

    function parse(json, fallback) {
        try {
            var value = typeof json === 'string' ? JSON.parse(json) : json;
            return value === null || value === undefined ? fallback : value;
        } catch (e) {
            return fallback;
        }
    }

    var md = window.markdownit({ html: false, linkify: true, breaks: false, typographer: false });
    // Fenced code gets a header with its language and a copy button; HTML
    // code can also be saved as a file.
    md.renderer.rules.fence = function (tokens, idx) {
        var token = tokens[idx];
        var lang = (token.info || '').trim().split(/\s+/)[0];
        return '<div class="codeblock" data-lang="' + md.utils.escapeHtml(lang) + '">' +
            '<header><span>' + md.utils.escapeHtml(lang || 'text') + '</span><span class="tools-right"></span></header>' +
            '<pre><code>' + md.utils.escapeHtml(token.content) + '</code></pre></div>';
    };
    var defaultLinkOpen = md.renderer.rules.link_open || function (tokens, idx, options, env, self) {
        return self.renderToken(tokens, idx, options);
    };
    md.renderer.rules.link_open = function (tokens, idx, options, env, self) {
        tokens[idx].attrSet('rel', 'noreferrer');
        return defaultLinkOpen(tokens, idx, options, env, self);
    };

    var state = {
        frameReports: false,
        messages: [],
        byId: {},
        defaultAvatar: '',
        agentKind: 'default',
        agentName: 'Agent',
        selectionEnabled: false,
        anchors: [],
        branchAgents: [],
        loadingEarlier: false,
        lastVisible: null,
        lastAtBottom: null,
        lightbox: null,
        // Messages of the last load not drawn yet, oldest first: all older
        // than the first one drawn. `pending` holds their ids.
        backlog: [],
        pending: Object.create(null),
        backlogTimer: null,
        loads: 0,
        // The reply streaming in (see the streamed reply below).
        live: null
    };
    var list = document.getElementById('messages');
    // Watches the list's size (below); the list is another element after an
    // open that shows the messages drawn ahead.
    var listObserver = null;
    var scroller = document.scrollingElement || document.documentElement;

    function isAtBottom() {
        return scroller.scrollHeight - scroller.scrollTop - window.innerHeight < 24;
    }

    // Whether the reader is at the bottom, as the reader last saw the page:
    // while something has grown that the resize observer below has not yet
    // seen (a card laid out anew, a picture loaded), the page measures off the
    // bottom although the reader never left it, and a drawing call that asked
    // the page would leave the reader stranded above the newest message.
    // To the bottom, where the reader then is: what grew before it is seen.
    function toBottom() {
        scroller.scrollTop = scroller.scrollHeight;
        noteGeometry();
    }

    function wasAtBottom() {
        var was = lastGeometry;
        if (changedUnseen()) return was.height - was.top - was.view < 24;
        return isAtBottom();
    }

    // --- rendering ----------------------------------------------------------

    // One formatter for every message: making one per call (as
    // toLocaleTimeString with options does) costs more than the rest of a
    // message's drawing.
    var timeFormat = null;
    function formatTime(iso) {
        var date = new Date(iso);
        if (isNaN(date.getTime())) return '';
        if (!timeFormat) {
            try {
                timeFormat = new Intl.DateTimeFormat([], { hour: '2-digit', minute: '2-digit' });
            } catch (e) {
                return date.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' });
            }
        }
        return timeFormat.format(date);
    }

    function formatElapsed(seconds) {
        if (typeof seconds !== 'number' || !isFinite(seconds) || seconds < 0) return '';
        if (seconds < 60) return seconds.toFixed(seconds < 10 ? 1 : 0) + 's';
        var minutes = Math.floor(seconds / 60);
        return minutes + 'm ' + Math.floor(seconds % 60) + 's';
    }

    function formatBytes(bytes) {
        if (typeof bytes !== 'number' || bytes <= 0) return '';
        var units = ['B', 'KB', 'MB', 'GB'];
        var i = 0;
        while (bytes >= 1024 && i < units.length - 1) { bytes /= 1024; i++; }
        return (i === 0 ? bytes : bytes.toFixed(1)) + ' ' + units[i];
    }

    function hostOf(url) {
        try { return new URL(url).host.replace(/^www\./, ''); } catch (e) { return ''; }
    }

    function renderMarkdown(text) {
        var box = el('div', 'content');
        box.innerHTML = md.render(text || '');
        box.querySelectorAll('.codeblock').forEach(function (block) {
            var right = block.querySelector('.tools-right');
            var code = block.querySelector('code').textContent;
            var copy = el('button', 'btn-ghost', t('copy', 'Copy'));
            copy.type = 'button';
            copy.addEventListener('click', function () {
                post({ action: 'copy', content: code });
                copy.textContent = t('copied', 'Copied');
                setTimeout(function () { copy.textContent = t('copy', 'Copy'); }, 1200);
            });
            var lang = (block.getAttribute('data-lang') || '').toLowerCase();
            if (lang === 'html') {
                var save = el('button', 'btn-ghost', t('download', 'Download'));
                save.type = 'button';
                save.addEventListener('click', function () {
                    post({ action: 'downloadArtifact', html: code, filename: 'artifact.html' });
                });
                right.appendChild(save);
            }
            right.appendChild(copy);
        });
        box.querySelectorAll('img').forEach(function (img) {
            img.addEventListener('click', function () { openLightbox(img.src); });
        });
        return box;
    }

    function renderAttachments(attachments) {
        var box = el('div', 'attachments');
        attachments.forEach(function (a) {
            // A picture shows as one, whether it went as an image or as a
            // reference to its file.
            if (a.fullImageURL || (a.kind === 'image' && a.thumbnailData)) {
                var img = el('img', 'attachment-image');
                img.alt = a.filename || '';
                img.src = a.fullImageURL || ('data:image/png;base64,' + a.thumbnailData);
                img.addEventListener('click', function () { openLightbox(img.src); });
                box.appendChild(img);
            } else {
                var chip = el('span', 'attachment-file');
                chip.title = a.filename || '';
                chip.appendChild(el('span', null, a.filename || ''));
                chip.appendChild(el('small', null, a.mimeType === 'inode/directory' ? '' : formatBytes(a.byteSize)));
                box.appendChild(chip);
            }
        });
        return box;
    }

    // What a call works on, in words rather than as the JSON its arguments
    // come in: the one argument that says it ("notes.md" of
    // {"path":"notes.md"}, the question a question asks), else each plain
    // argument as "name: value"; the text itself when it is not a JSON
    // object. `code` tells a command, a path or an address (drawn as such)
    // from words (drawn as the message's text is).
    var codeKeys = ['command', 'cmd', 'path', 'file_path', 'filePath', 'file', 'url', 'pattern'];
    var wordKeys = ['question', 'description', 'query', 'name', 'text', 'prompt'];
    function argumentReading(args) {
        var none = { text: '', code: false };
        if (typeof args !== 'string' || !args.trim()) return none;
        var value;
        try { value = JSON.parse(args); } catch (e) { return { text: args.trim(), code: true }; }
        if (!value || typeof value !== 'object' || Array.isArray(value)) return { text: args.trim(), code: true };
        var asked = Array.isArray(value.questions) && value.questions[0] && value.questions[0].question;
        if (typeof asked === 'string' && asked.trim()) return { text: asked.trim(), code: false };
        for (var i = 0; i < codeKeys.length; i++) {
            var c = value[codeKeys[i]];
            if (typeof c === 'string' && c.trim()) return { text: c.trim(), code: true };
        }
        for (var w = 0; w < wordKeys.length; w++) {
            var v = value[wordKeys[w]];
            if (typeof v === 'string' && v.trim()) return { text: v.trim(), code: false };
        }
        var parts = [];
        Object.keys(value).forEach(function (key) {
            var member = value[key];
            if (typeof member === 'string' && member.trim()) parts.push(key + ': ' + member.trim());
            else if (typeof member === 'number' || typeof member === 'boolean') parts.push(key + ': ' + String(member));
        });
        return { text: parts.join(' \u00b7 '), code: false };
    }
    function argumentSummary(args) { return argumentReading(args).text; }

    function renderToolBlock(block) {
        var box = el('details', 'tools');
        var summary = el('summary');
        // The group turns while one of its calls runs, not while the block
        // merely stays open for calls that may join it.
        var active = block.tools.filter(function (tool) { return tool.status === 'running'; });
        var running = !!block.isRunning && active.length > 0;
        var failed = block.tools.some(function (tool) { return tool.isError || tool.status === 'denied'; });
        // A call still without its result in a block that closed (the turn
        // was stopped or broke off) never finished: it reads as stopped, not
        // as done.
        function cutShort(tool) { return !block.isRunning && !tool.isError && tool.status === 'running'; }
        var stopped = !failed && block.tools.some(cutShort);
        summary.appendChild(el('span', 'state' + (running ? ' running' : (failed ? ' error' : (stopped ? ' stopped' : '')))));
        var count = block.tools.length;
        var current = running ? active[active.length - 1] : null;
        var label = current ? (current.friendlyName || current.name)
            : (count === 1 ? t('oneStep', '1 step') : t('steps', '%d steps').replace('%d', String(count)));
        summary.appendChild(el('span', 'label', label));
        // While a call runs the group has taken no time yet that any call
        // reported: no "0.0s" beside it.
        // Nor once it was stopped: the word says so, with the time its
        // finished calls took, if any.
        var took = formatElapsed((running || stopped) && !(block.totalElapsed > 0) ? null : block.totalElapsed);
        summary.appendChild(el('span', 'elapsed',
            stopped ? [t('stepStopped', 'Stopped'), took].filter(Boolean).join(' \u00b7 ') : took));
        box.appendChild(summary);
        var entries = el('ul');
        block.tools.forEach(function (tool) {
            var item = el('li');
            var status = tool.isError ? 'error' : (cutShort(tool) ? 'stopped' : tool.status);
            var hasInput = typeof tool.args === 'string' && tool.args.trim() !== '';
            var hasOutput = typeof tool.preview === 'string' && tool.preview.trim() !== '';
            // A call with something to show opens to its input and output;
            // one without is a plain line, not drawn as something to click.
            var line = item;
            var call = null;
            if (hasInput || hasOutput) {
                call = el('details', 'call');
                line = el('summary');
                call.appendChild(line);
                item.appendChild(call);
            }
            line.appendChild(el('span', 'state ' + status));
            line.appendChild(el('span', 'name', tool.friendlyName || tool.name));
            var reading = argumentReading(tool.args);
            if (reading.text) {
                var arg = el('span', 'arg' + (reading.code ? ' code' : ''), reading.text);
                // Whole on hover when the line has to cut it.
                arg.title = reading.text;
                line.appendChild(arg);
            }
            line.appendChild(el('span', 'time',
                status === 'stopped' && !(tool.elapsed > 0) ? '' : formatElapsed(tool.elapsed)));
            if (call) {
                var body = el('div', 'call-body');
                if (hasInput) {
                    body.appendChild(el('div', 'call-heading', t('toolInput', 'Input')));
                    body.appendChild(el('pre', 'call-text input', prettyArgs(tool.args)));
                }
                if (hasOutput) {
                    body.appendChild(el('div', 'call-heading', t('toolOutput', 'Output')));
                    body.appendChild(el('pre', 'call-text output', tool.preview));
                }
                call.appendChild(body);
            }
            entries.appendChild(item);
        });
        box.appendChild(entries);
        if (running) box.open = true;
        return box;
    }

    function prettyArgs(args) {
        try { return JSON.stringify(JSON.parse(args), null, 2); } catch (e) { return args; }
    }

    function renderApproval(message, approval) {
        var card = el('div', 'card approval' + (message.approvalResolved ? ' resolved' : ''));
        // A screen reader takes the card as one thing, named by its title.
        card.setAttribute('role', 'group');
        card.setAttribute('aria-label', approval.labelWantsToRun || '');
        var title = el('div', 'title');
        title.appendChild(el('span', null, approval.labelWantsToRun));
        card.appendChild(title);
        if (approval.labelDetail) card.appendChild(el('div', 'detail', approval.labelDetail));
        // Which tool asks, and what it works on; the full arguments behind
        // a disclosure.
        card.appendChild(el('div', 'tool-name', approval.tool));
        var summary = argumentSummary(approval.args);
        if (summary) card.appendChild(el('div', 'display-label', summary));
        if (approval.args && approval.args.trim() && prettyArgs(approval.args).trim() !== summary) {
            var more = el('details', 'raw');
            more.appendChild(el('summary', null, approval.labelViewCommand));
            more.appendChild(el('pre', 'args', prettyArgs(approval.args)));
            card.appendChild(more);
        }
        if (message.approvalResolved) {
            if (approval.decision === 'deny') card.classList.add('denied');
            card.appendChild(el('div', 'sent', approval.labelDecision || approval.labelResponseSent));
            return card;
        }
        var buttons = el('div', 'buttons');
        function choice(label, decision, className) {
            var button = el('button', 'btn ' + className, label);
            button.type = 'button';
            button.addEventListener('click', function () {
                var handsBack = holdsKeyboard(buttons);
                buttons.querySelectorAll('button').forEach(function (b) { b.disabled = true; });
                post({ action: 'approval', requestId: approval.requestId, decision: decision,
                       returnKeyboard: handsBack });
            });
            return button;
        }
        buttons.appendChild(choice(approval.labelDeny, 'deny', 'deny'));
        buttons.appendChild(choice(approval.labelAllow, 'allow', 'allow'));
        var always = choice(approval.labelAlwaysAllow, 'always_allow', 'always');
        if (approval.alwaysAllowDisabled) {
            always.disabled = true;
            always.title = approval.labelAlwaysAllowDisabledTooltip;
        }
        buttons.appendChild(always);
        card.appendChild(buttons);
        return card;
    }

    // What a person chose and typed on the question cards not answered yet,
    // by request: a card is drawn anew whenever its message changes or the
    // conversation loads again, and that must not take back their choices.
    // The latest few requests only.
    var questionDrafts = new Map(); // in the order the requests came
    var questionDraftLimit = 20;
    function questionDraft(requestId) {
        var key = String(requestId);
        var draft = questionDrafts.get(key);
        if (draft) return draft;
        draft = { chosen: {}, others: {} };
        questionDrafts.set(key, draft);
        if (questionDrafts.size > questionDraftLimit) questionDrafts.delete(questionDrafts.keys().next().value);
        return draft;
    }

    function renderQuestion(message, question) {
        var card = el('div', 'card question-card' + (message.questionResolved ? ' resolved' : ''));
        card.setAttribute('role', 'group');
        card.setAttribute('aria-label', question.questions.map(function (q) { return q.question || q.header || ''; }).join(' '));
        if (message.questionResolved) {
            questionDrafts.delete(String(question.requestId));
            // What was asked and what was chosen stay in the conversation.
            question.questions.forEach(function (q) {
                var box = el('div', 'question');
                if (q.header) box.appendChild(el('div', 'header', q.header));
                if (q.question) box.appendChild(el('div', 'text', q.question));
                card.appendChild(box);
            });
            if (question.labelAnswer) {
                question.labelAnswer.split('\n').forEach(function (line) {
                    var answer = el('div', 'answer');
                    answer.appendChild(el('span', 'prefix', question.labelSelectedPrefix));
                    answer.appendChild(el('span', null, line));
                    card.appendChild(answer);
                });
            }
            card.appendChild(el('div', 'sent', question.labelResponseSent));
            return card;
        }
        var draft = questionDraft(question.requestId);
        var chosen = draft.chosen;
        var others = {};
        var submit = el('button', 'btn primary', question.labelSubmit);
        // Every question needs an answer, chosen or typed, before the card
        // can be confirmed.
        function answered(q) {
            var other = others[q.id] && others[q.id].value.trim();
            return (chosen[q.id] || []).length > 0 || !!other;
        }
        function refreshSubmit() {
            if (!submit.classList.contains('sending')) submit.disabled = !question.questions.every(answered);
        }
        question.questions.forEach(function (q) {
            var labels = q.options.map(function (option) { return option.label; });
            // Only choices the question still offers.
            chosen[q.id] = (chosen[q.id] || []).filter(function (label) {
                return labels.indexOf(label) >= 0;
            });
            var box = el('div', 'question');
            if (q.header) box.appendChild(el('div', 'header', q.header));
            box.appendChild(el('div', 'text', q.question));
            var options = el('div', 'options');
            // Read as the choice they are: one of several (radio buttons in a group named by
            // the question) or any of several (check boxes), checked or not.
            options.setAttribute('role', q.multiSelect ? 'group' : 'radiogroup');
            options.setAttribute('aria-label', q.question);
            q.options.forEach(function (option) {
                var button = el('button', 'option' + (q.multiSelect ? ' multi' : ''));
                button.type = 'button';
                button.setAttribute('role', q.multiSelect ? 'checkbox' : 'radio');
                button.setAttribute('aria-checked', chosen[q.id].indexOf(option.label) >= 0 ? 'true' : 'false');
                button.appendChild(el('span', 'mark'));
                var texts = el('span');
                var label = el('span', 'label', option.label);
                texts.appendChild(label);
                if (option.recommended) texts.appendChild(el('span', 'rec', question.labelRecommended));
                if (option.description) texts.appendChild(el('span', 'desc', option.description));
                button.appendChild(texts);
                button.addEventListener('click', function () {
                    var values = chosen[q.id];
                    var at = values.indexOf(option.label);
                    if (q.multiSelect) {
                        if (at >= 0) values.splice(at, 1); else values.push(option.label);
                    } else {
                        chosen[q.id] = values = at >= 0 ? [] : [option.label];
                        options.querySelectorAll('.option').forEach(function (b) { b.setAttribute('aria-checked', 'false'); });
                    }
                    button.setAttribute('aria-checked', values.indexOf(option.label) >= 0 ? 'true' : 'false');
                    refreshSubmit();
                });
                options.appendChild(button);
            });
            if (q.allowOther) {
                var input = el('input', 'other-input');
                input.type = 'text';
                input.placeholder = question.labelOtherPlaceholder || question.labelOther;
                input.setAttribute('data-question', q.id);
                input.value = draft.others[q.id] || '';
                input.addEventListener('input', function () { draft.others[q.id] = input.value; refreshSubmit(); });
                others[q.id] = input;
                options.appendChild(input);
            }
            box.appendChild(options);
            card.appendChild(box);
        });
        var buttons = el('div', 'buttons');
        submit.type = 'button';
        submit.addEventListener('click', function () {
            if (!question.questions.every(answered)) return;
            var answers = question.questions.map(function (q) {
                var values = chosen[q.id].slice();
                var other = others[q.id] && others[q.id].value.trim();
                if (other) values.push(other);
                return { id: q.id, values: values };
            });
            var handsBack = holdsKeyboard(card);
            submit.disabled = true;
            submit.classList.add('sending');
            post({ action: 'question', requestId: question.requestId, qaction: 'answer', answers: answers,
                   returnKeyboard: handsBack });
        });
        refreshSubmit();
        buttons.appendChild(submit);
        card.appendChild(buttons);
        return card;
    }

    function renderAgentAction(message) {
        var action = message.agentAction;
        if (action.type === 'approval' && action.approval) return renderApproval(message, action.approval);
        if (action.type === 'question' && action.question) return renderQuestion(message, action.question);
        var row = el('div', 'progress-card');
        row.appendChild(el('span', 'spinner'));
        row.appendChild(el('span', null, action.label));
        return row;
    }

    // A screen reader hears the list as the reply's sources, by the heading
    // over it, and each row as one item: its title and host. The names come
    // from the texts shown, by ids unique in the page (a block drawn again
    // takes new ones).
    var sourcesBlocks = 0;
    function renderCitations(citations) {
        var box = el('div', 'citations');
        var prefix = 'sources-' + (++sourcesBlocks);
        var heading = el('h6', null, t('sources', 'Sources'));
        heading.id = prefix;
        box.appendChild(heading);
        var items = el('ol');
        items.setAttribute('aria-labelledby', heading.id);
        citations.forEach(function (c, index) {
            var item = el('li');
            item.appendChild(el('span', 'num', String(c.id)));
            var link = el('a', null, c.title || c.url);
            link.id = prefix + '-' + index + '-title';
            link.href = c.url;
            link.title = c.url;
            item.appendChild(link);
            var names = [link.id];
            var host = hostOf(c.url);
            if (host) {
                var hostText = el('span', 'host', host);
                hostText.id = prefix + '-' + index + '-host';
                item.appendChild(hostText);
                names.push(hostText.id);
            }
            item.setAttribute('aria-labelledby', names.join(' '));
            items.appendChild(item);
        });
        box.appendChild(items);
        return box;
    }

    function renderResources(resources) {
        var box = el('div', 'resources');
        resources.forEach(function (r) {
            var button = el('button', 'resource');
            button.type = 'button';
            button.appendChild(el('b', null, r.name));
            if (r.subtitle) button.appendChild(el('small', null, r.subtitle));
            button.addEventListener('click', function () { post({ action: 'previewResource', resourceId: r.id }); });
            box.appendChild(button);
        });
        return box;
    }

    function actionButton(label, onClick) {
        var button = el('button', 'btn-ghost', label);
        button.type = 'button';
        button.addEventListener('click', onClick);
        return button;
    }

    // What a message's own buttons act on, for a screen reader that finds
    // a Copy or a Retry beside every message: who wrote it, when, and how
    // it begins.
    function actionsDescription(message) {
        var speaker = roleOf(message) === 'user' ? t('you', 'You') : (message.authorName || '');
        var words = (message.content || '').replace(/\s+/g, ' ').trim();
        if (words.length > 60) words = words.slice(0, 59).trim() + '\u2026';
        var parts = { 1: speaker, 2: formatTime(message.timestamp), 3: words };
        return t('messageActions', '%1, %2: %3').replace(/%([123])/g, function (all, n) {
            return parts[n];
        });
    }

    function renderActions(message, node) {
        var bar = el('div', 'actions');
        var description = actionsDescription(message);
        var copy = actionButton(t('copy', 'Copy'), function () {
            post({ action: 'copy', content: message.content });
            copy.textContent = t('copied', 'Copied');
            setTimeout(function () { copy.textContent = t('copy', 'Copy'); }, 1200);
        });
        bar.appendChild(copy);
        // Editing is offered where retrying is: on a message the engine has
        // stored, which it can address by its place in the conversation.
        if (message.isHuman && message.canRetry) {
            var edit = actionButton(t('edit', 'Edit'), function () { startEditing(message); });
            edit.classList.add('edit');
            bar.appendChild(edit);
        }
        if (message.canRetry) {
            var retry = actionButton(t('retry', 'Retry'), function () { post({ action: 'retry', messageId: message.id }); });
            retry.classList.add('retry');
            bar.appendChild(retry);
        }
        if (message.canBranch) {
            var branch = actionButton(t('branch', 'Continue in new chat'), function () { post({ action: 'branch', messageId: message.id }); });
            branch.classList.add('branch');
            // Drawn as an icon in a narrow column: its name and tooltip stay.
            branch.title = branch.textContent;
            branch.setAttribute('aria-label', branch.textContent);
            bar.appendChild(branch);
            var others = state.branchAgents.filter(function (a) { return !a.isCurrent; });
            if (others.length) {
                var more = actionButton(t('branchOther', 'Continue with another agent'), function (event) {
                    event.stopPropagation();
                    openBranchMenu(message, more);
                });
                more.classList.add('branch', 'other');
                more.title = more.textContent;
                more.setAttribute('aria-label', more.textContent);
                bar.appendChild(more);
            }
        }
        bar.querySelectorAll('button').forEach(function (button) {
            button.setAttribute('aria-description', description);
        });
        return bar;
    }

    // A bar whose long labels would give up their ends in its column (beside
    // the task inspector or the side chat, in a narrow window, in a language
    // of longer words) draws those actions as icons instead; their names stay
    // whole for a screen reader, and their tooltips say them. Fitted as the
    // bar is about to show (the pointer onto its message, the keyboard into
    // it), and again once the column's width has changed.
    function fitActions(bar) {
        if (!bar) return;
        var width = bar.parentNode ? bar.parentNode.getBoundingClientRect().width : 0;
        if (bar.fittedWidth === width) return;
        bar.classList.remove('compact');
        var cut = Array.prototype.some.call(bar.querySelectorAll('.btn-ghost.branch'), function (b) {
            return b.scrollWidth > b.clientWidth + 1;
        });
        bar.classList.toggle('compact', cut);
        bar.fittedWidth = width;
    }
    function fitActionsOf(target) {
        var node = target && target.closest ? target.closest('.msg') : null;
        if (node) fitActions(node.querySelector(':scope > .body > .actions'));
    }
    document.addEventListener('mouseover', function (e) { fitActionsOf(e.target); });
    document.addEventListener('focusin', function (e) { fitActionsOf(e.target); });

    // --- editing a message of one's own ----------------------------------------
    // Edit opens an editor in place of the message's text; only Send hands
    // the new text to the application, which then resends from there.
    // Cancel or Escape leaves the conversation as it was. The text typed so
    // far survives the message being drawn anew.
    var editing = null; // { id, text, start, end }

    function isStreaming() { return document.body.classList.contains('streaming'); }

    function isEditorFocused() {
        var focused = document.activeElement;
        return !!(focused && focused.matches && focused.matches('textarea.edit-input'));
    }

    function redrawMessage(id) {
        var entry = state.byId[id];
        if (!entry) return null;
        var node = renderMessage(entry.message);
        entry.node.replaceWith(node);
        entry.node = node;
        markLast();
        return node;
    }

    // Set while the page moves its own focus.
    var givingFocus = false;
    function focusQuietly(element) {
        givingFocus = true;
        try { element.focus(); } finally { givingFocus = false; }
    }

    function focusEditor(node, start, end) {
        var area = node && node.querySelector('textarea.edit-input');
        if (!area) return;
        focusQuietly(area);
        var length = area.value.length;
        area.setSelectionRange(Math.min(start, length), Math.min(end, length));
    }

    function startEditing(message) {
        if (isStreaming()) return;
        var previous = editing;
        var text = message.content || '';
        editing = { id: message.id, text: text, start: text.length, end: text.length };
        if (previous && previous.id !== message.id) redrawMessage(previous.id);
        focusEditor(redrawMessage(message.id), text.length, text.length);
    }

    // The editor goes with the keyboard it held: what is typed next belongs
    // in the composer, not in a page with nothing focused.
    function stopEditing() {
        if (!editing) return;
        var id = editing.id;
        var entry = state.byId[id];
        var handsBack = !!(entry && holdsKeyboard(entry.node));
        editing = null;
        redrawMessage(id);
        if (handsBack) post({ action: 'returnKeyboard' });
    }

    function refreshEditorButtons() {
        document.querySelectorAll('.editor').forEach(function (box) {
            var area = box.querySelector('textarea.edit-input');
            var send = box.querySelector('button.send');
            if (area && send) send.disabled = !area.value.trim() || isStreaming();
        });
    }

    function sizeEditor(area) {
        area.style.height = 'auto';
        area.style.height = Math.min(area.scrollHeight + 2, 240) + 'px';
    }

    function renderEditor(message) {
        var box = el('div', 'editor');
        var area = el('textarea', 'edit-input');
        area.value = editing.text;
        area.rows = 1;
        area.setAttribute('aria-label', t('editMessage', 'Edit message'));
        var buttons = el('div', 'editor-buttons');
        var cancel = el('button', 'btn cancel', t('cancel', 'Cancel'));
        cancel.type = 'button';
        var send = el('button', 'btn primary send', t('send', 'Send'));
        send.type = 'button';
        function submit() {
            var text = area.value.trim();
            if (!text || isStreaming() || !editing) return;
            var id = editing.id;
            var handsBack = holdsKeyboard(box);
            editing = null;
            post({ action: 'edit', messageId: id, content: text, returnKeyboard: handsBack });
            redrawMessage(id);
        }
        area.addEventListener('input', function () {
            if (editing) {
                editing.text = area.value;
                editing.start = area.selectionStart;
                editing.end = area.selectionEnd;
            }
            sizeEditor(area);
            refreshEditorButtons();
        });
        area.addEventListener('select', function () {
            if (editing) { editing.start = area.selectionStart; editing.end = area.selectionEnd; }
        });
        area.addEventListener('keyup', function () {
            if (editing) { editing.start = area.selectionStart; editing.end = area.selectionEnd; }
        });
        area.addEventListener('keydown', function (e) {
            if (e.key === 'Escape') {
                e.preventDefault();
                e.stopPropagation();
                stopEditing();
            } else if (e.key === 'Enter' && !e.shiftKey && !e.isComposing) {
                e.preventDefault();
                submit();
            }
        });
        cancel.addEventListener('click', stopEditing);
        send.addEventListener('click', submit);
        send.disabled = !area.value.trim() || isStreaming();
        buttons.appendChild(cancel);
        buttons.appendChild(send);
        box.appendChild(area);
        box.appendChild(buttons);
        requestFrame(function () { sizeEditor(area); });
        return box;
    }

    // The editor goes with its message: another conversation, or the
    // message cut from this one, closes it.
    function dropEditorUnlessShown() {
        if (editing && !state.byId[editing.id] && !state.pending[editing.id]) editing = null;
    }

    function openBranchMenu(message, anchor) {
        closeMenus();
        var menu = el('div', 'menu');
        state.branchAgents.filter(function (a) { return !a.isCurrent; }).forEach(function (agent) {
            var item = el('button');
            item.type = 'button';
            if (agent.avatarURL) {
                var img = el('img');
                img.src = agent.avatarURL;
                item.appendChild(img);
            }
            item.appendChild(el('span', null, agent.displayName));
            item.addEventListener('click', function () {
                closeMenus();
                post({ action: 'branchToAgent', messageId: message.id, targetAgent: agent.id });
            });
            menu.appendChild(item);
        });
        anchor.parentNode.appendChild(menu);
    }

    function closeMenus() {
        document.querySelectorAll('.menu').forEach(function (m) { m.remove(); });
    }

    function roleOf(message) {
        if (message.isHuman) return 'user';
        if ((message.authorID || '').toLowerCase() === 'system') return 'system';
        return 'assistant';
    }

    // A face drawn by the application comes as a data: URL. An image given
    // one decodes its text anew for every message, which was most of the
    // time to draw a conversation's first messages: each such face becomes
    // a blob: URL once, which its images then share.
    var inlineImages = new Map();
    var inlineImageLimit = 32;
    function blobOfDataURL(url) {
        var comma = url.indexOf(',');
        if (comma < 0) return null;
        var meta = url.slice(5, comma).split(';');
        var base64 = meta[meta.length - 1].toLowerCase() === 'base64';
        var type = meta[0] || 'text/plain';
        try {
            var text = url.slice(comma + 1);
            if (!base64) return new Blob([decodeURIComponent(text)], { type: type });
            var binary = atob(text);
            var bytes = new Uint8Array(binary.length);
            for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
            return new Blob([bytes], { type: type });
        } catch (e) {
            return null;
        }
    }
    function sharedImageURL(url) {
        var known = inlineImages.get(url);
        if (known) return known;
        if (inlineImages.size >= inlineImageLimit) return url;
        var blob = blobOfDataURL(url);
        if (!blob) return url;
        known = URL.createObjectURL(blob);
        inlineImages.set(url, known);
        return known;
    }
    function setAvatarSource(img, url) {
        if (!url) return;
        var inline = url.lastIndexOf('data:', 0) === 0;
        img.classList.toggle('generated', inline);
        img.src = inline ? sharedImageURL(url) : url;
    }

    function renderMessage(message) {
        var role = roleOf(message);
        var node = el('article', 'msg ' + role);
        node.setAttribute('data-id', message.id);
        var body = el('div', 'body');
        if (role === 'assistant') {
            node.setAttribute('data-speaker', (message.authorName || '') + '\u0000' + (message.authorAvatarURL || ''));
            var avatar = el('img', 'avatar');
            avatar.alt = '';
            setAvatarSource(avatar, message.authorAvatarURL || state.defaultAvatar);
            node.appendChild(avatar);
            var author = el('div', 'author');
            author.appendChild(el('span', null, message.authorName));
            author.appendChild(el('time', null, formatTime(message.timestamp)));
            body.appendChild(author);
        } else if (role === 'user') {
            // Not drawn: a screen reader says who wrote the message and when,
            // as it does for a reply.
            var self = el('div', 'author unseen');
            self.appendChild(el('span', null, t('you', 'You')));
            self.appendChild(el('time', null, formatTime(message.timestamp)));
            body.appendChild(self);
        }
        if (message.conversationAnnotations && message.conversationAnnotations.length) {
            var notes = el('div', 'annotations');
            message.conversationAnnotations.forEach(function (a) {
                notes.appendChild(el('div', 'annotation', '“' + a.selectedText + '” — ' + a.comment));
            });
            body.appendChild(notes);
        }
        if (message.attachments && message.attachments.length) body.appendChild(renderAttachments(message.attachments));
        if (message.toolBlock) body.appendChild(renderToolBlock(message.toolBlock));
        var edited = role === 'user' && editing && editing.id === message.id;
        if (edited) {
            node.classList.add('editing');
            body.appendChild(renderEditor(message));
        } else if (role === 'user') {
            if (message.content) body.appendChild(el('div', 'bubble', message.content));
        } else if (message.content) {
            var content = renderMarkdown(message.content);
            content.setAttribute('data-message', message.id);
            body.appendChild(content);
        }
        if (message.agentAction) body.appendChild(renderAgentAction(message));
        if (message.citations && message.citations.length) body.appendChild(renderCitations(message.citations));
        // A message of one's own shows its attachments once: the resources
        // made of them are not drawn a second time as cards. They carry the
        // message's id ("att:<message>:..."), and a picture read back from
        // the engine is kept in a file whose name is not the attachment's.
        var resources = message.resources || [];
        if (role === 'user' && message.attachments && message.attachments.length) {
            var attached = message.attachments.map(function (a) { return a.filename; });
            var own = 'att:' + message.id + ':';
            resources = resources.filter(function (r) {
                return attached.indexOf(r.name) < 0 && String(r.id || '').indexOf(own) !== 0;
            });
        }
        if (resources.length) body.appendChild(renderResources(resources));
        if (role !== 'system' && !edited && (message.content || message.canRetry)) body.appendChild(renderActions(message, node));
        node.appendChild(body);
        return node;
    }

    // Consecutive messages of one speaker share the first one's header.
    function speakerOf(node) {
        if (!node || !node.classList.contains('assistant')) return null;
        return node.getAttribute('data-speaker');
    }
    function groupSpeakers(box) {
        var previous = null;
        var previousNode = null;
        for (var node = (box || list).firstElementChild; node; node = node.nextElementSibling) {
            var speaker = speakerOf(node);
            var continued = speaker !== null && speaker === previous;
            node.classList.toggle('continued', continued);
            // The message the same speaker goes on from: no room under it,
            // unless it has no header line to hold its actions.
            if (previousNode) previousNode.classList.toggle('goes-on', continued);
            node.classList.toggle('after-actions', continued
                && previousNode.classList.contains('continued')
                && previousNode.querySelector('.body > .actions') !== null);
            previous = speaker;
            previousNode = node;
        }
        if (previousNode) previousNode.classList.remove('goes-on');
    }

    function markLast() {
        list.querySelectorAll('.msg.last').forEach(function (n) { n.classList.remove('last'); });
        if (list.lastElementChild) list.lastElementChild.classList.add('last');
        groupSpeakers();
        groupLive();
    }

    function put(message, before) {
        var node = renderMessage(message);
        state.byId[message.id] = { message: message, node: node };
        list.insertBefore(node, before || null);
        return node;
    }

    function scrollToNode(node, smooth) {
        if (node) node.scrollIntoView({ block: 'start', behavior: smooth ? 'smooth' : 'auto' });
    }

    // --- long transcripts -----------------------------------------------------
    // A load draws its newest messages first, enough to fill the view, and
    // reports them drawn; the older ones follow in small batches between
    // frames, so a long conversation is on screen before all of it is laid
    // out. Anything that needs an older message draws it at once.
    var firstBatch = 10;
    var fillBatch = 6;
    var laterBatch = 24;
    // A batch also stops at this much text (after its first message): long
    // markdown replies take far longer to lay out than short turns, and a
    // batch of them would hold the page for hundreds of milliseconds, in
    // front of the reader's scrolling and the reply streaming in.
    var batchText = 6000;

    // Where a batch of at most `count` messages, the newest of `messages`,
    // begins.
    function batchStart(messages, count) {
        var start = messages.length;
        var text = 0;
        while (start > 0 && messages.length - start < count) {
            var m = messages[start - 1];
            var length = m && typeof m.content === 'string' ? m.content.length : 0;
            if (start < messages.length && text + length > batchText) break;
            text += length;
            start--;
        }
        return start;
    }

    function takeBacklog(from) {
        var taken = state.backlog.splice(from, state.backlog.length - from);
        taken.forEach(function (m) { delete state.pending[m.id]; });
        return taken;
    }

    // The next batch is not due any more; the backlog stays.
    function pauseBacklog() {
        if (state.backlogTimer !== null) clearTimeout(state.backlogTimer);
        state.backlogTimer = null;
    }

    function stopBacklog() {
        pauseBacklog();
        state.backlog = [];
        state.pending = Object.create(null);
    }

    // Draws the backlog from index `from` on above the drawn messages,
    // keeping what the reader sees where it is.
    function drawBacklogFrom(from) {
        if (from >= state.backlog.length) return;
        var batch = takeBacklog(Math.max(0, from));
        var stick = wasAtBottom();
        var first = list.firstElementChild;
        var reference = first && !stick ? first.getBoundingClientRect().top : 0;
        var fragment = document.createDocumentFragment();
        batch.forEach(function (m) {
            if (state.byId[m.id]) return;
            var node = renderMessage(m);
            // Laid out only once on screen (the style sheet's "older").
            node.classList.add('older');
            state.byId[m.id] = { message: m, node: node };
            fragment.appendChild(node);
        });
        list.insertBefore(fragment, first);
        markLast();
        if (stick) toBottom();
        else if (first) scroller.scrollTop += first.getBoundingClientRect().top - reference;
    }

    // Short messages leave the view part empty: more of the newest then.
    function fillView() {
        while (state.backlog.length && scroller.scrollHeight < 1.25 * window.innerHeight) {
            drawBacklogFrom(batchStart(state.backlog, fillBatch));
        }
    }

    function drawAllBacklog() {
        drawBacklogFrom(0);
        stopBacklog();
    }

    // Draws the backlog down to the message `id`; false when it is not there.
    function drawBacklogTo(id) {
        if (!state.pending[id]) return false;
        for (var i = state.backlog.length - 1; i >= 0; i--) {
            if (state.backlog[i].id === id) {
                drawBacklogFrom(i);
                return true;
            }
        }
        return false;
    }

    // The first batch waits a little: the application often loads another
    // conversation right after this one (the chat screen redraws the last
    // one when it comes back), and that load then finds the page idle.
    var backlogPauseMs = 250;
    function scheduleBacklog(delay) {
        if (state.backlogTimer !== null || !state.backlog.length) return;
        state.backlogTimer = setTimeout(function () {
            state.backlogTimer = null;
            if (document.hidden) return; // its showing schedules the batch again
            // A reply streaming in comes first: the batches go on after it
            // (a reader scrolling to the top draws the next one at once).
            if (state.live) return;
            drawBacklogFrom(batchStart(state.backlog, laterBatch));
            if (state.backlog.length) scheduleBacklog(0);
            else reportScroll();
        }, delay);
    }

    // --- the streamed reply -----------------------------------------------------
    // The reply of the running turn as it streams in, below the last message:
    // the application sends its first text with the row's header, then each
    // later piece. The text is drawn once per frame however many pieces came
    // in it; a long reply whose drawing takes long is drawn less often, so
    // the page keeps up. Anything that changes the end of the list (a new
    // message, a load) removes it: the application sends it again, whole,
    // where it belongs then.
    var liveBox = document.getElementById('live');

    function liveSpeaker() {
        return state.live ? state.live.node.getAttribute('data-speaker') : null;
    }

    // The row continues the last message's speaker as a message of the list would.
    function groupLive() {
        if (!state.live) return;
        var previous = speakerOf(list.lastElementChild);
        state.live.node.classList.toggle('continued', previous !== null && previous === liveSpeaker());
    }

    // Where the streamed text's finished blocks end: after its last blank
    // line outside a fenced code block. What comes before it no longer
    // changes as the text grows.
    function settledEnd(text, from) {
        var fenced = false;
        var end = from;
        // A fence at the start of a line, or a blank line.
        var marks = /^(```|~~~)|\n\n/gm;
        marks.lastIndex = from;
        var found;
        while ((found = marks.exec(text)) !== null) {
            if (found[1]) fenced = !fenced;
            else if (!fenced) end = found.index + 2;
        }
        // The part before `from` ended on a blank line outside a fence.
        return end;
    }

    // Brings `box`'s children in line with `fresh`'s, keeping each node that
    // is still of its kind: a growing paragraph stays the same paragraph for
    // the layout and for a screen reader, its text only changes.
    function morphChildren(box, fresh, keep) {
        var old = Array.prototype.slice.call(box.childNodes, keep);
        var next = Array.prototype.slice.call(fresh.childNodes);
        next.forEach(function (node, i) {
            var was = old[i];
            // Buttons and pictures keep their handlers: those nodes are replaced.
            if (was && was.nodeType === 1 && node.nodeType === 1 && was.tagName === node.tagName
                && was.className === node.className && !node.querySelector('button, img')) {
                if (was.innerHTML !== node.innerHTML) was.innerHTML = node.innerHTML;
            } else if (was) {
                box.replaceChild(node, was);
            } else {
                box.appendChild(node);
            }
        });
        for (var i = next.length; i < old.length; i++) old[i].remove();
    }

    function drawLive() {
        var live = state.live;
        if (!live) return;
        live.frame = null;
        var stick = wasAtBottom();
        var began = performance.now();
        if (!live.content) {
            live.content = el('div', 'content live-content');
            live.body.appendChild(live.content);
        }
        // The finished blocks are drawn once, the block still growing each time.
        var end = settledEnd(live.text, live.settled);
        if (end > live.settled) {
            // The growing block that just finished keeps its node.
            morphChildren(live.content, renderMarkdown(live.text.slice(live.settled, end)),
                          live.settledNodes);
            live.settled = end;
            live.settledNodes = live.content.childNodes.length;
        }
        morphChildren(live.content, renderMarkdown(live.text.slice(live.settled)), live.settledNodes);
        live.drawnLength = live.text.length;
        live.cost = performance.now() - began;
        live.drawnAt = performance.now();
        document.body.classList.toggle('live-reply', live.text.length > 0);
        if (stick) toBottom();
        if (state.frameReports) {
            // The window benchmark's mark: how much of the reply is on screen.
            var length = live.drawnLength;
            requestFrame(function () { post({ action: 'painted', length: length, streamed: true }); });
        }
        if (live.text.length > live.drawnLength) scheduleLive();
    }

    function scheduleLive() {
        var live = state.live;
        if (!live || live.frame !== null) return;
        // A drawing that took longer than a frame waits a few of its own
        // lengths before the next one.
        var wait = live.cost > 8 ? Math.max(0, live.drawnAt + 3 * live.cost - performance.now()) : 0;
        live.frame = true;
        var run = function () { window.requestAnimationFrame(drawLive); };
        if (wait > 0) setTimeout(run, wait); else run();
        // Frames stop while the view is hidden; the text is drawn anyway.
        setTimeout(function () { if (state.live === live && live.frame !== null) drawLive(); }, 250 + wait);
    }

    function removeLive() {
        if (!state.live) return;
        state.live.node.remove();
        state.live = null;
        document.body.classList.remove('live-reply');
        scheduleBacklog(backlogPauseMs);
    }

    window.beginStreamedReply = function (json) {
        var message = parse(json, null);
        removeLive();
        if (!message || typeof message !== 'object') return;
        var text = typeof message.content === 'string' ? message.content : '';
        var shown = Object.assign({}, message, { content: '', canRetry: false, canBranch: false,
            citations: [], resources: [], agentAction: null, toolBlock: null, attachments: [] });
        var node = renderMessage(shown);
        node.classList.add('live');
        node.removeAttribute('data-id');
        var body = node.querySelector('.body');
        state.live = { node: node, body: body, text: text, drawnLength: 0, frame: null, cost: 0,
            drawnAt: 0, content: null, settled: 0, settledNodes: 0 };
        var stick = wasAtBottom();
        liveBox.appendChild(node);
        groupLive();
        if (stick) toBottom();
        scheduleLive();
    };

    window.appendStreamedText = function (text) {
        if (!state.live || typeof text !== 'string' || !text) return;
        state.live.text += text;
        scheduleLive();
    };

    window.endStreamedReply = function () {
        removeLive();
    };

    // --- functions the application calls -------------------------------------

    // What a replaced conversation held (its nodes, their layout, the
    // payload it came in) is freed only when the engine's heap has grown
    // enough, and the renderer keeps the memory of that growth: each
    // conversation opened would raise the page's footprint for good. Where
    // the engine offers a collection (the application starts it with
    // "vdCollectGarbage", see TranscriptEngineFlags), the page asks for one
    // after a replacement, once for however many replacements came before
    // it, when the page has been quiet for a moment: never while a reply
    // streams in, and each new message or change puts it off again, since a
    // full collection holds the page's thread for several milliseconds.
    var collection = { pending: false, timer: null, streaming: false };
    var collectionQuietMs = 1000;
    function scheduleCollection() {
        if (!collection.pending) return;
        if (collection.timer !== null) clearTimeout(collection.timer);
        collection.timer = null;
        if (collection.streaming) return; // the stream's end schedules it again
        collection.timer = setTimeout(function () {
            collection.timer = null;
            var run = function () {
                if (!collection.pending || collection.streaming || collection.timer !== null) return;
                collection.pending = false;
                try { window.vdCollectGarbage(); } catch (e) { /* nothing more to free */ }
            };
            if (window.requestIdleCallback) window.requestIdleCallback(run, { timeout: 2000 });
            else run();
        }, collectionQuietMs);
    }
    function collectReplacedConversation() {
        if (typeof window.vdCollectGarbage !== 'function') return;
        collection.pending = true;
        scheduleCollection();
    }

    // The newest messages of a conversation about to be opened, drawn ahead
    // (while its row in the sidebar is still pressed) off the document:
    // the load that opens it takes the node of each message it brings as it
    // was drawn ahead. Anything that changes how a message is drawn, and
    // every load, drops them.
    // They wait in a box of the page's width that shows nothing and takes
    // no room (and that a screen reader does not read), where the page
    // works out their styles and lays them out before the release.
    var prepared = null;
    var aheadBox = el('div', 'ahead');
    aheadBox.setAttribute('aria-hidden', 'true');
    list.after(aheadBox);
    function dropPrepared() {
        prepared = null;
        aheadBox.textContent = '';
        aheadBox.classList.remove('left');
    }
    window.prepareMessages = function (json) {
        dropPrepared();
        var messages = parse(json, []);
        if (!Array.isArray(messages) || !messages.length) return;
        var byId = Object.create(null);
        var draw = function (from, to) {
            var before = aheadBox.firstChild;
            messages.slice(from, to).forEach(function (m) {
                if (!m || typeof m !== 'object') return;
                var node = renderMessage(m);
                byId[m.id] = { message: m, node: node };
                aheadBox.insertBefore(node, before);
            });
        };
        var start = batchStart(messages, firstBatch);
        draw(start, messages.length);
        prepared = byId;
        // Grouped and marked as the list will be, so that they are laid out
        // as they will be shown.
        if (aheadBox.lastElementChild) aheadBox.lastElementChild.classList.add('last');
        groupSpeakers(aheadBox);
        // A hidden page (the chat screen is not on screen while a row of
        // Home's sidebar is pressed) draws no frames: its styles and layout
        // would wait for the frame the open shows it in. Worked out now,
        // with the older messages the open would draw to fill the view.
        while (start > 0 && aheadBox.scrollHeight < 1.25 * window.innerHeight) {
            var from = batchStart(messages.slice(0, start), fillBatch);
            draw(from, start);
            groupSpeakers(aheadBox);
            start = from;
        }
        if (aheadBox.lastChild) void aheadBox.lastChild.offsetHeight;
        if (state.frameReports) {
            post({ action: 'phases', phases: 'ahead=' + aheadBox.childElementCount + ',height='
                + aheadBox.scrollHeight + ',view=' + window.innerHeight });
        }
    };
    // When the messages drawn ahead are, in their order, the load's newest
    // ones (with the older ones that fill the view), the box they were
    // drawn in becomes the list. A node moved into another parent is styled
    // and laid out from scratch; one whose box is only shown keeps what was
    // worked out while the row was pressed. The index of the box's first
    // message in the load, or -1.
    function wholeBoxStart(ahead, messages, start) {
        var count = aheadBox.childElementCount;
        var first = messages.length - count;
        if (!ahead || !count || first < 0 || first > start) return -1;
        for (var i = 0; i < count; i++) {
            var m = messages[first + i];
            var entry = m && ahead[m.id];
            if (!entry || entry.node !== aheadBox.children[i]
                || drawingOf(entry.message) !== drawingOf(m)) return -1;
        }
        return first;
    }
    // The box of drawn-ahead messages and the list swap places. The
    // conversation that was on screen leaves the page at once but is taken
    // apart once the page is idle: a long one takes milliseconds to remove
    // (or to restyle, or to take out of the layout), in front of the frame
    // that shows the one opened. Until then the page skips its contents.
    function boxBecomesList() {
        var old = list;
        old.removeAttribute('id');
        list = aheadBox;
        list.className = '';
        list.removeAttribute('aria-hidden');
        list.id = 'messages';
        old.className = 'ahead left';
        old.setAttribute('aria-hidden', 'true');
        aheadBox = old;
        prepared = null;
        if (listObserver) {
            listObserver.unobserve(old);
            listObserver.observe(list);
        }
        var takeApart = function () {
            if (aheadBox === old && old.classList.contains('left')) dropPrepared();
        };
        if (window.requestIdleCallback) window.requestIdleCallback(takeApart, { timeout: 2000 });
        else setTimeout(takeApart, 0);
    }
    // What a message's drawing is made of, but for its actions: those
    // depend on the conversation on screen, which the open changes, and on
    // the agents a reply can go on with; they are drawn anew.
    function drawingOf(message) {
        return JSON.stringify(Object.assign({}, message, { canRetry: undefined, canBranch: undefined }));
    }
    // The node drawn ahead for `message`, with its actions drawn for it; or null.
    // `matched`: the load already found the drawing the same (wholeBoxStart).
    function preparedNode(ahead, message, matched) {
        var entry = ahead && ahead[message.id];
        if (!entry || (!matched && drawingOf(entry.message) !== drawingOf(message))) return null;
        delete ahead[message.id];
        var node = entry.node;
        var body = node.querySelector(':scope > .body');
        if (!body) return null;
        var old = body.querySelector(':scope > .actions');
        var fresh = roleOf(message) !== 'system' && (message.content || message.canRetry)
            ? renderActions(message, node) : null;
        if (old && fresh) old.replaceWith(fresh);
        else if (old) old.remove();
        else if (fresh) body.appendChild(fresh);
        return node;
    }

    // Where a load's time goes in the page, for the window benchmark.
    var phaseLog = null;
    function phase(name) {
        if (phaseLog) phaseLog.push(name + '=' + (performance.now() - phaseLog.start).toFixed(2));
    }
    window.loadMessages = function (json, scrollTargetId, anchorId, generation) {
        if (state.frameReports) { phaseLog = []; phaseLog.start = performance.now(); }
        var ahead = editing ? null : prepared;
        var messages = parse(json, []);
        phase('parse');
        if (!Array.isArray(messages)) messages = [];
        var replaced = list.firstChild !== null;
        var editorFocused = isEditorFocused();
        removeLive();
        stopBacklog();
        var load = ++state.loads;
        var start = batchStart(messages, firstBatch);
        var boxStart = wholeBoxStart(ahead, messages, start);
        var whole = boxStart >= 0;
        if (whole) {
            start = boxStart;
            boxBecomesList();
        } else {
            list.textContent = '';
        }
        var newest = messages.slice(start);
        state.byId = {};
        state.messages = messages;
        var reused = 0;
        newest.forEach(function (m) {
            var node = preparedNode(ahead, m, whole);
            if (!node) return put(m);
            reused++;
            state.byId[m.id] = { message: m, node: node };
            if (!whole) list.appendChild(node);
        });
        // The box shown as the list left the one it replaced in its place.
        if (!whole) dropPrepared();
        phase('draw');
        if (phaseLog) phaseLog.push('reused=' + reused + (whole ? ',shown=1' : ''));
        state.backlog = messages.slice(0, start);
        state.backlog.forEach(function (m) { state.pending[m.id] = true; });
        dropEditorUnlessShown();
        markLast();
        toBottom();
        phase('layout');
        fillView();
        phase('fill');
        var target = scrollTargetId || anchorId;
        if (target) drawBacklogTo(target);
        if (target && state.byId[target]) scrollToNode(state.byId[target].node, false);
        else toBottom();
        if (editorFocused && editing && state.byId[editing.id]) focusEditor(state.byId[editing.id].node, editing.start, editing.end);
        phase('end');
        requestFrame(function () {
            phase('frame');
            if (phaseLog) {
                post({ action: 'phases', phases: phaseLog.join(',') + ',messages=' + list.children.length });
                // The window benchmark's end of an open: the frame after the
                // one that drew the load begins once that one is handed on,
                // so the newest messages are then on their way to the screen.
                var log = phaseLog;
                window.requestAnimationFrame(function () {
                    post({ action: 'phases', phases: 'drawn=' + (performance.now() - log.start).toFixed(2) });
                    post({ action: 'drawn', count: messages.length });
                });
                phaseLog = null;
            }
            post({ action: 'rendered', generation: typeof generation === 'number' ? generation : null, count: messages.length });
            reportScroll();
            if (replaced) collectReplacedConversation();
            // A newer load draws its own newest messages first.
            if (load === state.loads) scheduleBacklog(backlogPauseMs);
        });
    };

    // The older messages of the last load, which the application sends
    // right after its newest ones: they join the backlog, to be drawn as
    // the backlog is.
    window.addOlderMessages = function (json) {
        var olderStart = performance.now();
        var older = parse(json, []);
        if (phaseLog) phaseLog.push('older-parse=' + (performance.now() - olderStart).toFixed(2) + ',older-at=' + (olderStart - phaseLog.start).toFixed(2));
        if (!Array.isArray(older)) return;
        older = older.filter(function (m) {
            return m && typeof m === 'object' && !state.byId[m.id] && !state.pending[m.id];
        });
        if (!older.length) return;
        state.messages = older.concat(state.messages);
        state.backlog = older.concat(state.backlog);
        older.forEach(function (m) { state.pending[m.id] = true; });
        fillView();
        scheduleBacklog(backlogPauseMs);
    };

    window.appendMessages = function (json) {
        scheduleCollection();
        var message = parse(json, null);
        if (!message || typeof message !== 'object') return;
        var stick = wasAtBottom();
        // The new last message holds (or comes after) what streamed so far.
        var tookLive = state.live !== null;
        removeLive();
        if (tookLive && state.frameReports && !message.isHuman) {
            // The window benchmark's mark: the reply's text, now drawn by its message.
            var drawn = typeof message.content === 'string' ? message.content.length : 0;
            requestFrame(function () { post({ action: 'painted', length: drawn, streamed: true }); });
        }
        if (state.pending[message.id]) drawAllBacklog();
        if (state.byId[message.id]) {
            window.updateMessage(message.id, json);
            return;
        }
        state.messages.push(message);
        put(message);
        markLast();
        if (stick || message.isHuman) toBottom();
    };

    window.prependMessages = function (json, anchorId) {
        var messages = parse(json, []);
        if (!Array.isArray(messages) || !messages.length) return;
        // Older history goes above everything of the last load.
        drawAllBacklog();
        var first = list.firstElementChild;
        var before = scroller.scrollHeight;
        messages.forEach(function (m) {
            if (!state.byId[m.id]) put(m, first);
        });
        state.messages = messages.concat(state.messages);
        if (anchorId && state.byId[anchorId]) scrollToNode(state.byId[anchorId].node, false);
        else scroller.scrollTop += scroller.scrollHeight - before;
        markLast();
    };

    window.updateMessage = function (id, json) {
        scheduleCollection();
        var message = parse(json, null);
        if (state.pending[id]) drawBacklogTo(id);
        var entry = state.byId[id];
        if (!message || !entry) return;
        var stick = wasAtBottom();
        // Typing in a question's own answer goes on in the card drawn anew.
        var typing = document.activeElement;
        if (!(typing && typing.matches && typing.matches('input.other-input') && entry.node.contains(typing))) typing = null;
        var editorFocused = isEditorFocused() && entry.node.contains(document.activeElement);
        if (editing && editing.id === id && message.id !== id) editing.id = message.id;
        var node = renderMessage(message);
        var openTools = entry.node.querySelector('details.tools');
        if (openTools && !openTools.open) {
            var fresh = node.querySelector('details.tools');
            if (fresh) fresh.open = false;
        }
        entry.node.replaceWith(node);
        var typed = typing && node.querySelector('input.other-input[data-question="' + CSS.escape(typing.getAttribute('data-question')) + '"]');
        if (typed) {
            focusQuietly(typed);
            typed.setSelectionRange(typing.selectionStart, typing.selectionEnd);
        }
        state.byId[id] = { message: message, node: node };
        if (message.id !== id) {
            delete state.byId[id];
            state.byId[message.id] = { message: message, node: node };
        }
        if (editorFocused && editing) focusEditor(node, editing.start, editing.end);
        markLast();
        if (stick) toBottom();
        if (state.frameReports) {
            // The window benchmark's mark: the updated text's length once drawn.
            var length = typeof message.content === 'string' ? message.content.length : 0;
            requestFrame(function () { post({ action: 'painted', length: length }); });
        }
    };

    // Reports of drawn updates, for the window benchmark only.
    window.setFrameReports = function (on) {
        state.frameReports = !!on;
    };

    window.deleteMessagesAfter = function (id) {
        removeLive();
        if (state.pending[id]) drawBacklogTo(id);
        var entry = state.byId[id];
        if (!entry) return;
        var next = entry.node.nextElementSibling;
        while (next) {
            var after = next.nextElementSibling;
            delete state.byId[next.getAttribute('data-id')];
            next.remove();
            next = after;
        }
        dropEditorUnlessShown();
        markLast();
    };

    // A dark surface (by its luminance) makes the page dark: scroll bars and
    // form controls follow, and the generated avatars are brightened.
    function isDarkColour(hex) {
        var m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex || '');
        if (!m) return null;
        var r = parseInt(m[1], 16), g = parseInt(m[2], 16), b = parseInt(m[3], 16);
        return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255 < 0.5;
    }

    window.setTheme = function (json) {
        var theme = parse(json, {});
        var root = document.documentElement;
        Object.keys(theme).forEach(function (name) {
            if (name.indexOf('--vd-') === 0 && typeof theme[name] === 'string') root.style.setProperty(name, theme[name]);
        });
        var dark = isDarkColour(theme['--vd-surface']);
        if (dark !== null) {
            root.classList.toggle('dark', dark);
            root.style.colorScheme = dark ? 'dark' : 'light';
        }
    };

    window.setSelectionActionsEnabled = function (enabled) {
        state.selectionEnabled = !!enabled;
        if (!state.selectionEnabled) hideSelectionBar();
    };

    window.setReplyAnchors = function (anchors) {
        state.anchors = Array.isArray(anchors) ? anchors : [];
    };

    // The agents come after the load that opens a conversation: the
    // actions drawn without them (no "another agent" button) are drawn anew.
    function otherAgents() {
        return JSON.stringify(state.branchAgents.filter(function (a) { return a && !a.isCurrent; })
            .map(function (a) { return a.id; }));
    }
    window.setBranchAgents = function (agents) {
        var before = otherAgents();
        state.branchAgents = Array.isArray(agents) ? agents : [];
        if (otherAgents() === before) return;
        Object.keys(state.byId).forEach(function (id) {
            var entry = state.byId[id];
            var old = entry.node && entry.node.querySelector(':scope > .body > .actions');
            if (old && entry.message.canBranch) old.replaceWith(renderActions(entry.message, entry.node));
        });
    };

    window.setLoadingEarlier = function (loading) {
        state.loadingEarlier = !!loading;
        document.getElementById('earlier').hidden = !state.loadingEarlier;
    };

    window.scrollToBottom = function () {
        toBottom();
    };

    window.forceScrollToBottom = function () {
        scroller.scrollTo({ top: scroller.scrollHeight, behavior: 'smooth' });
    };

    window.repaintViewport = function () {
        // A style flush and a one-frame transform nudge make the compositor
        // draw the whole viewport again after the view was hidden.
        var main = document.getElementById('transcript');
        main.style.transform = 'translateZ(0)';
        void main.offsetHeight;
        requestFrame(function () { main.style.transform = ''; });
    };

    window.setDefaultAgentAvatarURL = function (url) {
        var next = typeof url === 'string' ? url : '';
        if (next !== state.defaultAvatar) dropPrepared();
        state.defaultAvatar = next;
        list.querySelectorAll('.msg.assistant img.avatar:not([src])').forEach(function (img) {
            setAvatarSource(img, state.defaultAvatar);
        });
    };

    window.setTranscriptMode = function (mode) {
        document.body.classList.toggle('lite', mode === 'lite');
    };

    window.setStreamingState = function (streaming) {
        document.body.classList.toggle('streaming', !!streaming);
        refreshEditorButtons();
        collection.streaming = !!streaming;
        scheduleCollection();
    };

    window.setProcessingIndicator = function (shows, label) {
        var box = document.getElementById('processing');
        var stick = wasAtBottom();
        box.hidden = !shows;
        document.getElementById('processing-label').textContent = typeof label === 'string' ? label : '';
        if (shows && stick) toBottom();
    };

    // The message a jump goes to (the conversation search's current match,
    // an outline row) is tinted for a moment, so that the eye finds it among
    // its neighbours; one message at a time.
    var soughtTimer = null;
    function markSought(node) {
        list.querySelectorAll('.msg.sought').forEach(function (n) { n.classList.remove('sought'); });
        clearTimeout(soughtTimer);
        node.classList.add('sought');
        soughtTimer = setTimeout(function () { node.classList.remove('sought'); }, 2400);
    }

    window.scrollToMessage = function (id) {
        drawBacklogTo(id);
        var entry = state.byId[id];
        if (!entry) return;
        scrollToNode(entry.node, true);
        markSought(entry.node);
    };

    window.scrollToReplyAnchor = function (anchorId) {
        var anchor = state.anchors.filter(function (a) { return a.id === anchorId; })[0];
        if (anchor) window.scrollToMessage(anchor.messageId);
    };

    window.setAgentType = function (kind, name) {
        state.agentKind = kind;
        state.agentName = name || 'Agent';
    };

    // --- lightbox ------------------------------------------------------------

    var lightbox = document.getElementById('lightbox');
    var locale = {};
    window.VantorLightbox = {
        setLocale: function (table) { locale = table || {}; }
    };
    function lt(key, fallback) { return locale[key] || t(key, fallback); }

    function openLightbox(src) {
        lightbox.textContent = '';
        var img = el('img');
        img.src = src;
        img.alt = '';
        img.addEventListener('error', function () {
            img.replaceWith(el('div', 'hint', lt('imageFailedToLoad', 'The image failed to load')));
        });
        lightbox.appendChild(img);
        var bar = el('div', 'bar');
        bar.appendChild(actionButton(lt('copyURL', 'Copy URL'), function (e) {
            e.stopPropagation();
            if (/^https?:/.test(src)) post({ action: 'copyImageURL', url: src });
            else post({ action: 'copyImage', src: src });
        }));
        bar.appendChild(actionButton(t('save', 'Save…'), function (e) {
            e.stopPropagation();
            var name = 'image.png';
            try {
                var last = decodeURIComponent(new URL(src).pathname.split('/').pop() || '');
                if (/\.(png|jpe?g|gif|webp|heic|tiff?|bmp)$/i.test(last)) name = last;
            } catch (err) { /* keep the default name */ }
            post({ action: 'saveImage', src: src, filename: name });
        }));
        if (/^https?:/.test(src)) {
            bar.appendChild(actionButton(lt('openOriginal', 'Open original'), function (e) {
                e.stopPropagation();
                post({ action: 'openLink', url: src });
            }));
        }
        bar.appendChild(actionButton(lt('close', 'Close'), function (e) { e.stopPropagation(); closeLightbox(); }));
        lightbox.appendChild(bar);
        lightbox.appendChild(el('div', 'hint', lt('hint', '')));
        lightbox.hidden = false;
        post({ action: 'imagePreviewVisibility', isOpen: true });
    }

    function closeLightbox() {
        if (lightbox.hidden) return;
        lightbox.hidden = true;
        lightbox.textContent = '';
        post({ action: 'imagePreviewVisibility', isOpen: false });
    }
    lightbox.addEventListener('click', function (e) { if (e.target === lightbox) closeLightbox(); });
    // Escape closes what the page has open; with nothing open, it gives the
    // keyboard back to the composer, where the person goes on.
    document.addEventListener('keydown', function (e) {
        if (e.key !== 'Escape') return;
        var open = !lightbox.hidden || document.querySelector('.menu') !== null || !selectionBar.hidden;
        closeLightbox(); closeMenus(); hideSelectionBar();
        if (!open) post({ action: 'returnKeyboard' });
    });
    // A screen reader moves the focus onto a control of the page while the
    // keyboard may be elsewhere in the window: the keys it then sends for the
    // control (Return, Space) go to the page. The page's own focus calls (an
    // editor drawn anew) leave the keyboard where it is.
    document.addEventListener('focusin', function () {
        if (!givingFocus) post({ action: 'keyboardWanted' });
    });
    // A disclosure opened or closed (a tool call, an approval's command) is
    // heard as it happens: the web engine of the application tells a screen
    // reader nothing of it, so the application tells it for the disclosure
    // of that name, the how-manieth of those named alike.
    document.addEventListener('toggle', function (e) {
        var details = e.target;
        if (!details || details.tagName !== 'DETAILS') return;
        var summary = details.querySelector(':scope > summary');
        if (!summary) return;
        var label = summary.textContent.trim();
        var alike = Array.prototype.filter.call(document.querySelectorAll('details > summary'),
            function (s) { return s.textContent.trim() === label; });
        post({ action: 'disclosure', label: label, open: details.open,
               index: alike.indexOf(summary) });
    }, true);
    // The keyboard went to another control of the window: the page's control
    // lets its focus go with it, or a screen reader finds two controls
    // focused. Tab and Shift+Tab into the page still start at its edge.
    window.releaseKeyboard = function () {
        var focused = document.activeElement;
        if (focused && focused !== document.body && typeof focused.blur === 'function') focused.blur();
    };

    // --- selection: reply and side chat ----------------------------------------

    var selectionBar = document.getElementById('selection-bar');
    function hideSelectionBar() { selectionBar.hidden = true; }

    function offsetWithin(root, node, offset) {
        var range = document.createRange();
        range.selectNodeContents(root);
        range.setEnd(node, offset);
        return range.toString().length;
    }

    document.addEventListener('mouseup', function () {
        setTimeout(function () {
            var selection = window.getSelection();
            if (!state.selectionEnabled || !selection || selection.isCollapsed || !selection.rangeCount) {
                hideSelectionBar();
                return;
            }
            var range = selection.getRangeAt(0);
            var start = range.startContainer.nodeType === 1 ? range.startContainer : range.startContainer.parentElement;
            var content = start && start.closest('.content[data-message]');
            if (!content || !content.contains(range.endContainer)) { hideSelectionBar(); return; }
            var text = selection.toString();
            if (!text.trim()) { hideSelectionBar(); return; }
            var anchor = {
                anchorId: 'anchor-' + Date.now().toString(36) + Math.random().toString(36).slice(2, 7),
                messageId: content.getAttribute('data-message'),
                selectedText: text,
                startOffset: offsetWithin(content, range.startContainer, range.startOffset),
                endOffset: offsetWithin(content, range.endContainer, range.endOffset)
            };
            selectionBar.textContent = '';
            function choice(label, action) {
                var button = el('button', null, label);
                button.type = 'button';
                button.addEventListener('mousedown', function (e) { e.preventDefault(); });
                button.addEventListener('click', function () {
                    var body = Object.assign({ action: action }, anchor);
                    post(body);
                    hideSelectionBar();
                    selection.removeAllRanges();
                });
                selectionBar.appendChild(button);
            }
            choice(t('reply', 'Reply'), 'replyAnchor');
            choice(t('sideChat', 'Side chat'), 'sideChatAnchor');
            var rect = range.getBoundingClientRect();
            selectionBar.hidden = false;
            selectionBar.style.left = Math.max(8, rect.left + rect.width / 2 - selectionBar.offsetWidth / 2) + 'px';
            selectionBar.style.top = Math.max(8, rect.top - selectionBar.offsetHeight - 8) + 'px';
        }, 0);
    });

    // --- links, scrolling, appearance ------------------------------------------

    document.addEventListener('click', function (e) {
        if (!e.target.closest('.menu')) closeMenus();
        var link = e.target.closest('a[href]');
        if (!link) return;
        e.preventDefault();
        post({ action: 'openLink', url: link.href });
    });

    function requestFrame(fn) {
        // Frames stop while the view is hidden; a timer keeps the report going.
        var done = false;
        function once() { if (!done) { done = true; fn(); } }
        window.requestAnimationFrame(once);
        setTimeout(once, 50);
    }

    var scrollTimer = null;
    function reportScroll() {
        var atBottom = isAtBottom();
        if (atBottom !== state.lastAtBottom) {
            state.lastAtBottom = atBottom;
            post({ action: 'scrollState', isAtBottom: atBottom });
        }
        var visible = null;
        var nodes = list.querySelectorAll('.msg.user');
        for (var i = 0; i < nodes.length; i++) {
            var rect = nodes[i].getBoundingClientRect();
            if (rect.bottom > 0 && rect.top < window.innerHeight) { visible = nodes[i].getAttribute('data-id'); break; }
        }
        if (visible && visible !== state.lastVisible) {
            state.lastVisible = visible;
            post({ action: 'visibleMessage', messageId: visible });
        }
        // At the top with messages of the load still to draw: those come first.
        if (state.backlog.length) {
            if (scroller.scrollTop < 40) drawBacklogFrom(batchStart(state.backlog, laterBatch));
            return;
        }
        if (scroller.scrollTop < 40 && !state.loadingEarlier && list.firstElementChild && scroller.scrollHeight > window.innerHeight) {
            post({ action: 'loadEarlier' });
        }
    }
    // A hidden page's timers are slowed, not stopped: a batch due while the
    // page is hidden would run the moment it shows again, in front of the
    // load that usually comes with it. The batches stop while the page is
    // hidden and begin again a pause after it shows.
    document.addEventListener('visibilitychange', function () {
        if (document.hidden) pauseBacklog();
        else scheduleBacklog(backlogPauseMs);
    });

    window.addEventListener('scroll', function () {
        // A scroll reported after the list grew or the view changed height,
        // and before the resize observer or the resize event saw it,
        // measures the changed page from where the reader was: they judge
        // from what the reader saw, then note anew.
        if (!changedUnseen()) noteGeometry();
        clearTimeout(scrollTimer);
        scrollTimer = setTimeout(reportScroll, 100);
        if (state.frameReports && !scrollReportDue) {
            // The window benchmark's mark, once a frame: where the reader is,
            // what is below and what of the load is still to draw.
            scrollReportDue = true;
            window.requestAnimationFrame(function () {
                scrollReportDue = false;
                var top = Math.round(scroller.scrollTop);
                var below = Math.max(0, Math.round(scroller.scrollHeight - scroller.scrollTop - window.innerHeight));
                post({ action: 'scrolled', position: top + ',' + below + ',' + state.backlog.length });
            });
        }
    }, { passive: true });
    var scrollReportDue = false;

    // What grows without a drawing call (a picture that has loaded, a card
    // laid out anew) keeps a reader who was at the bottom there, as the
    // drawing calls do for what they add. "Was" is the geometry of the last
    // scroll or change: the one the reader saw.
    var lastGeometry = null;
    function noteGeometry() {
        lastGeometry = { height: scroller.scrollHeight, top: scroller.scrollTop, view: window.innerHeight,
                         list: list.offsetHeight };
    }
    function listGrewUnseen() {
        return !!lastGeometry && list.offsetHeight !== lastGeometry.list;
    }
    // The list grew, or the view changed height (the browser may report the
    // scroll a shorter view makes before the view's own resize event), and
    // the handler that keeps the reader's place has not yet seen it.
    function changedUnseen() {
        return listGrewUnseen() || (!!lastGeometry && window.innerHeight !== lastGeometry.view);
    }
    if (window.ResizeObserver) {
        // Scrolling to the bottom from the observer can bring older messages
        // into view, which are laid out only then (content-visibility), so
        // the list changes size again within the same frame. The browser
        // then hands that change to the observer on the next frame, which is
        // what is wanted, and reports it as a page error, which it is not.
        window.addEventListener('error', function (event) {
            if (typeof event.message === 'string' && event.message.indexOf('ResizeObserver loop') === 0) {
                event.preventDefault();
                event.stopImmediatePropagation();
            }
        });
        listObserver = new ResizeObserver(function () {
            var was = lastGeometry;
            if (!document.hidden && was && was.height - was.top - was.view < 24 && !isAtBottom())
                toBottom();
            noteGeometry();
        });
        listObserver.observe(list);
    }
    // A shorter view (the composer grows by a line, a notice comes above it,
    // the window is made smaller) keeps a reader who was at the bottom
    // there, with the newest message in sight; anyone else is told where
    // the bottom now is, as after a scroll, so the way down shows.
    window.addEventListener('resize', function () {
        var was = lastGeometry;
        if (!document.hidden && was && was.height - was.top - was.view < 24 && !isAtBottom()) toBottom();
        else noteGeometry();
        clearTimeout(scrollTimer);
        scrollTimer = setTimeout(reportScroll, 100);
    });

    if (window.matchMedia) {
        var scheme = window.matchMedia('(prefers-color-scheme: dark)');
        var onChange = function () { post({ action: 'appearanceChanged' }); };
        if (scheme.addEventListener) scheme.addEventListener('change', onChange);
    }

    // The first reply drawn in a process pays for the markdown renderer's
    // first runs (the script engine compiles it as it goes), several times
    // what a later one takes: a long markdown conversation's newest reply
    // would wait for it. A few renders of the kinds of text replies hold,
    // off the document while the page is idle, take that cost early.
    var warmSample = [
        '## Heading\n\nA paragraph with **bold**, *emphasis*, `code`, a [link](https://e.example/a) ' +
            'and https://e.example/b linked as it is typed.\n\n',
        '```python\ndef f(items):\n    return [i * 2 for i in items if i]\n```\n\n',
        '| a | b | c |\n|---|---:|:---:|\n| 1 | 2 | 3 |\n| x | y | z |\n\n',
        '- one\n  - two *nested*\n  - three\n- four\n  1. five\n  2. six\n\n',
        '> quoted ~~text~~\n\n1. first\n2. second\n\n---\n\n'
    ].join('');
    var warmRuns = 3;
    function warmMarkdown() {
        if (warmRuns-- <= 0) return;
        try { renderMarkdown(warmSample + warmSample + warmSample); } catch (e) { return; }
        idle(warmMarkdown);
    }
    function idle(fn) {
        if (window.requestIdleCallback) window.requestIdleCallback(fn, { timeout: 4000 });
        else setTimeout(fn, 200);
    }
    idle(warmMarkdown);

    post({ action: 'ready' });
})();
