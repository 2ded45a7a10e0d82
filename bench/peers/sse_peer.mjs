// The Node peer of the stream workloads: eventsource-parser with JSON.parse,
// on the bytes bench_side_by_side wrote, with the same chunking. Prints
// "RESULT <workload> node <nanoseconds>" (best of several runs).
//
//   node bench/peers/sse_peer.mjs INPUT_DIR [FILTER]
import {createParser} from 'eventsource-parser'
import {readFileSync} from 'node:fs'

const [dir, filter = ''] = process.argv.slice(2)
const global = readFileSync(`${dir}/global.sse`)
const turn = readFileSync(`${dir}/turn.sse`)
const remote = readFileSync(`${dir}/remote.sse`)
const events = 100000
const chunks = [64, 1024, 4096, 16384, 0]

function bestOf(runs, work) {
  let best = Infinity
  for (let i = 0; i < runs; ++i) {
    const start = process.hrtime.bigint()
    work()
    best = Math.min(best, Number(process.hrtime.bigint() - start))
  }
  return best
}

// Bytes in, in chunks, through a streaming UTF-8 decoder into the parser.
function parse(body, chunk, onEvent) {
  const decoder = new TextDecoder()
  const parser = createParser({onEvent})
  const step = chunk === 0 ? body.length : chunk
  for (let i = 0; i < body.length; i += step)
    parser.feed(decoder.decode(body.subarray(i, Math.min(i + step, body.length)), {stream: true}))
  parser.feed(decoder.decode())
  parser.reset({consume: true})
}

// Typed records with the checks the application's decoders make: required
// keys present, every value of its type; a key arrives in snake_case or as
// its field name.
function field(o, snake, camel, type, required) {
  let v = o[snake]
  if (v === undefined || v === null) v = camel === undefined ? undefined : o[camel]
  if (v === undefined || v === null) {
    if (required) throw new Error(`missing ${snake}`)
    return undefined
  }
  if (typeof v !== type) throw new Error(`type of ${snake}`)
  return v
}
const str = (o, s, c) => field(o, s, c, 'string', true)
const optStr = (o, s, c) => field(o, s, c, 'string', false)
const int = (o, s, c) => {
  const v = field(o, s, c, 'number', true)
  if (!Number.isInteger(v)) throw new Error(`integer ${s}`)
  return v
}
const optInt = (o, s, c) => {
  const v = field(o, s, c, 'number', false)
  if (v !== undefined && !Number.isInteger(v)) throw new Error(`integer ${s}`)
  return v
}

const decoders = {
  assistant_text: (o) => ({kind: 'assistantText', text: str(o, 'text'), agent: optStr(o, 'agent'),
    sessionID: optStr(o, 'session_id', 'sessionId')}),
  tool_status: (o) => ({kind: 'toolStatus', name: str(o, 'tool'), status: str(o, 'status'),
    elapsed: field(o, 'elapsed', undefined, 'number', false),
    isError: field(o, 'is_error', 'isError', 'boolean', false) ?? false, args: optStr(o, 'args'),
    preview: optStr(o, 'preview'), toolUseId: optStr(o, 'tool_use_id', 'toolUseId'),
    sessionID: optStr(o, 'session_id', 'sessionId')}),
  message_received: (o) => ({kind: 'messageReceived', agent: str(o, 'agent'), source: str(o, 'source'),
    sender: str(o, 'sender'), sessionID: optStr(o, 'session_id', 'sessionId'),
    messageID: optStr(o, 'message_id', 'messageId'), text: optStr(o, 'text') ?? '',
    queued: field(o, 'queued', undefined, 'boolean', false) ?? false}),
  usage: (o) => ({kind: 'usage', inputTokens: int(o, 'input_tokens', 'inputTokens'),
    outputTokens: int(o, 'output_tokens', 'outputTokens'),
    cacheReadTokens: optInt(o, 'cache_read_tokens', 'cacheReadTokens') ?? 0,
    cacheWriteTokens: optInt(o, 'cache_write_tokens', 'cacheWriteTokens') ?? 0,
    costUSD: field(o, 'cost_usd', 'costUsd', 'number', true), llmCalls: int(o, 'llm_calls', 'llmCalls'),
    model: str(o, 'model'), sessionID: optStr(o, 'session_id', 'sessionId')}),
  notification: (o) => ({kind: 'notification', title: str(o, 'title'), body: optStr(o, 'body') ?? '',
    sessionID: optStr(o, 'session_id', 'sessionId'), agent: optStr(o, 'agent'), source: optStr(o, 'source'),
    sound: field(o, 'sound', undefined, 'boolean', false) ?? false}),
  'work_plan.updated': (o) => {
    const steps = field(o, 'steps', undefined, 'object', false) ?? []
    if (!Array.isArray(steps)) throw new Error('steps')
    return {kind: 'workPlanUpdated', sessionID: str(o, 'session_id', 'sessionId'),
      planId: str(o, 'plan_id', 'planId'), runId: optStr(o, 'run_id', 'runId'),
      revision: int(o, 'revision'), lifecycle: str(o, 'lifecycle'),
      steps: steps.map((s) => ({content: str(s, 'content'), status: str(s, 'status')})),
      updatedAt: optStr(o, 'updated_at', 'updatedAt'), completed: optInt(o, 'completed'),
      total: optInt(o, 'total')}
  },
}

function report(workload, ns) {
  console.log(`RESULT ${workload} node ${ns}`)
}

for (const chunk of chunks) {
  const name = chunk === 0 ? 'whole' : String(chunk)
  if (`sse/${name}`.includes(filter)) {
    let count = 0
    report(`sse/${name}`, bestOf(7, () => {
      count = 0
      parse(global, chunk, () => ++count)
    }))
    if (count !== events) throw new Error(`sse: ${count} events`)
  }
  if (`remote/${name}`.includes(filter)) {
    let count = 0
    report(`remote/${name}`, bestOf(7, () => {
      count = 0
      parse(remote, chunk, () => ++count)
    }))
    if (count !== events) throw new Error(`remote: ${count} events`)
  }
  if (`global/${name}`.includes(filter)) {
    let decoded = 0
    report(`global/${name}`, bestOf(7, () => {
      decoded = 0
      parse(global, chunk, (e) => {
        const decode = decoders[e.event]
        if (!decode) return
        try {
          const o = JSON.parse(e.data)
          if (typeof o !== 'object' || o === null || Array.isArray(o)) return
          decode(o)
          ++decoded
        } catch {
          // dropped, as the application drops it
        }
      })
    }))
    if (decoded !== events) throw new Error(`global: ${decoded} decoded`)
  }
  if (`turn/${name}`.includes(filter)) {
    let decoded = 0
    report(`turn/${name}`, bestOf(7, () => {
      decoded = 0
      const buffer = []
      parse(turn, chunk, (e) => {
        if (e.event !== 'delta') return
        try {
          const o = JSON.parse(e.data)
          buffer.push({kind: 'delta', text: str(o, 'text')})
          if (buffer.length > 4096) buffer.shift()
          ++decoded
        } catch {
          // dropped
        }
      })
    }))
    if (decoded !== events) throw new Error(`turn: ${decoded} decoded`)
  }
}
