-- Neovim, headless, as the client of `langtool lsp`: it opens a rule file, waits for the
-- diagnostics and asks for hover, definition, completion, rename and formatting through its own
-- LSP client. Run as `nvim --headless -u NONE -i NONE -n -S lsp_neovim.lua` with
-- LANGTOOL naming the tool; the editor exits with 0 when every check holds.
local failures = {}
local function check(condition, what)
  if not condition then table.insert(failures, what) end
end

-- An emoji (two UTF-16 units, four bytes) inside a name puts every later column on a
-- line at a different place in UTF-16 units, characters and bytes.
local lines = {
  "[variables]",
  "速度🚗\tv_speed\tint32\t[0, 300]",
  "alarm\tv_alarm\tint8\t{off = 0, on = 1}",
  "[constants]",
  "LIMIT\tint32\t120",
  "[functions]",
  "max\tf_max\tint32,int32\tint32\t",
  "[statements]",
  "速度🚗 > LIMIT ? alarm = on : alarm = off !",
  "速度🚗 = max(速度🚗, 5) !",
  "速度🚗 = gear !",
}

local function run()
  local tool = assert(os.getenv("LANGTOOL"), "LANGTOOL is not set")
  local path = vim.fn.tempname() .. ".rules"
  vim.fn.writefile(lines, path)
  vim.cmd("edit " .. vim.fn.fnameescape(path))
  local buffer = vim.api.nvim_get_current_buf()
  local client = vim.lsp.start_client({ name = "langtool", cmd = { tool, "lsp" },
                                        root_dir = vim.fn.fnamemodify(path, ":h") })
  assert(client, "the client did not start")
  vim.lsp.buf_attach_client(buffer, client)

  local published = vim.wait(30000, function() return #vim.diagnostic.get(buffer) > 0 end, 20)
  check(published, "no diagnostics within 30 s")
  local diagnostics = vim.diagnostic.get(buffer)
  check(#diagnostics == 1, "one diagnostic expected, got " .. #diagnostics)
  if diagnostics[1] then
    local d = diagnostics[1]
    -- Line 11 from 0, byte column 13: `gear` after 速度🚗 (10 bytes) and " = ".
    check(d.lnum == 10 and d.col == 13, "diagnostic at " .. d.lnum .. ":" .. d.col)
    check(d.code == 4100, "diagnostic code " .. tostring(d.code))
    check(d.message:find("gear", 1, true) ~= nil, "diagnostic message " .. d.message)
  end

  local uri = vim.uri_from_bufnr(buffer)
  local function ask(method, line, character, extra)
    local params = { textDocument = { uri = uri }, position = { line = line, character = character } }
    for key, value in pairs(extra or {}) do params[key] = value end
    local results = vim.lsp.buf_request_sync(buffer, method, params, 30000)
    local answer = results and results[client]
    check(answer ~= nil, method .. ": no answer")
    return answer or {}
  end

  -- Hover on the variable, and on the call to max (UTF-16 column 7 after 速度🚗 = ).
  local hover = ask("textDocument/hover", 9, 0).result
  local text = hover and hover.contents and hover.contents.value or ""
  check(text:find("variable", 1, true) and text:find("int32", 1, true)
        and text:find("v_speed", 1, true) and text:find("[0, 300]", 1, true),
        "hover on the variable: " .. text)
  hover = ask("textDocument/hover", 9, 7).result
  text = hover and hover.contents and hover.contents.value or ""
  check(text:find("max(int32,int32) -> int32", 1, true), "hover on the call: " .. text)

  -- Definition of LIMIT (UTF-16 column 7 of line 8): its row in the constants table.
  local definition = ask("textDocument/definition", 8, 7).result
  if definition and definition[1] then definition = definition[1] end
  check(definition and definition.range and definition.range.start.line == 4
        and definition.range.start.character == 0, "definition of LIMIT: " .. vim.inspect(definition))

  -- Completion after `alarm = `: the aliases of alarm first, and the declared names.
  local completion = ask("textDocument/completion", 8, 23).result
  local items = completion and (completion.items or completion) or {}
  local labels = {}
  for _, item in ipairs(items) do labels[item.label] = item end
  check(labels["on"] and labels["off"] and labels["速度🚗"] and labels["LIMIT"] and labels["max"],
        "completion labels: " .. vim.inspect(vim.tbl_keys(labels)))
  check(labels["on"] and labels["速度🚗"] and labels["on"].sortText < labels["速度🚗"].sortText,
        "the aliases come first")

  -- Rename: refused where the new name breaks the naming rule, else applied everywhere.
  local refused = ask("textDocument/rename", 9, 0, { newName = "12" })
  check(refused.error ~= nil and refused.result == nil, "renaming to 12 was not refused")
  local renamed = ask("textDocument/rename", 9, 0, { newName = "车速" })
  check(renamed.result ~= nil, "rename: " .. vim.inspect(renamed.error))
  if renamed.result then
    vim.lsp.util.apply_workspace_edit(renamed.result, "utf-16")
    local now = vim.api.nvim_buf_get_lines(buffer, 0, -1, false)
    check(now[2]:sub(1, 7) == "车速\t", "declaration after rename: " .. now[2])
    check(now[9]:sub(1, 9) == "车速 > ", "use after rename: " .. now[9])
    check(now[10] == "车速 = max(车速, 5) !", "uses after rename: " .. now[10])
    -- The edited buffer reaches the server as a change: the diagnostic moves with the text.
    local moved = vim.wait(30000, function()
      local d = vim.diagnostic.get(buffer)[1]
      return d ~= nil and d.lnum == 10 and d.col == 9
    end, 20)
    check(moved, "diagnostic after the rename: " .. vim.inspect(vim.diagnostic.get(buffer)))
  end

  -- Formatting: loose lines laid out by the server's edits, the other lines left alone.
  vim.api.nvim_buf_set_lines(buffer, 2, 3, false, { " alarm \t v_alarm\tint8\t{off = 0, on = 1} " })
  vim.api.nvim_buf_set_lines(buffer, 11, 11, false, { "  alarm=max( LIMIT,1 )+1!  " })
  vim.lsp.buf.formatting_sync(nil, 30000)
  local formatted = vim.api.nvim_buf_get_lines(buffer, 0, -1, false)
  check(formatted[3] == "alarm\tv_alarm\tint8\t{off = 0, on = 1}", "row after formatting: " .. formatted[3])
  check(formatted[12] == "alarm = max(LIMIT, 1) + 1 !", "statement after formatting: " .. formatted[12])
  check(formatted[9] == "速度🚗 > LIMIT ? alarm = on : alarm = off !" or formatted[9]:sub(1, 9) == "车速 > ",
        "a laid out line after formatting: " .. formatted[9])
  check(#formatted == 12, "lines after formatting: " .. #formatted)
end

local ok, problem = pcall(run)
if not ok then table.insert(failures, "error: " .. tostring(problem)) end
if #failures > 0 then
  io.stderr:write("lsp_neovim: " .. table.concat(failures, "\nlsp_neovim: ") .. "\n")
  vim.cmd("cquit 1")
end
io.stderr:write("lsp_neovim: all checks hold\n")
vim.cmd("qall!")
