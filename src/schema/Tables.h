#pragma once

// Table sources, one per area. Each returns text in this small format:
//
//   table Tbl_App_Ejemplo main cfg      -- databases: main, com, ane, cfg (one or more)
//     Id autoid                         -- AutoNumber primary key
//     Codigo int key                    -- a primary key that the program assigns
//     Nombre text(50)                   -- types: autoid int bigint double money text text(n)
//     Nota memo                         --        memo datetime bool blob
//     Precio money null                 -- `null`: no default (numbers default to 0, yes/no to FALSE)
//     Costo money nonneg                -- money and double columns are held within ± $9,999,999,999.99
//                                       --     by both engines; `nonneg`: within 0 … that
//     Tipo text(20) default 'Venta'     -- `default <SQL literal>`; `notnull` is also accepted
//     unique Aviso, Usuario             -- a unique index
//     foldindex Codigo                  -- an index for equality regardless of case
//     search Nombre, Codigo             -- a trigram index for text typed anywhere in these
//     foldsearch Nombre into Plegado    -- ... and for it typed without its accents: a search column
//                                       --     kept lowered and folded in column Plegado by triggers
//     index Codigo                      -- a plain index
//     fillfactor 50                     -- PostgreSQL leaves half of each page free for updates
//     vacuuminserts 10000               -- PostgreSQL's vacuum visits every 10,000 new rows
//
//   view View_App_Ejemplo main          -- a view: its SELECT on the lines up to "end",
//     SELECT Id, Nombre FROM Tbl_App_Ejemplo   written in SQL both engines accept
//   end
//
// "--" starts a comment. Column names keep their spelling; SQL never quotes them, so case
// does not matter on either engine.

namespace schema {

const char* tablesSystem();     // settings, counters, users, rights, companies, Com and Ane databases
const char* tablesTopups();     // top-ups and bill payments
const char* tablesProducts();   // products, stock, catalogues of goods
const char* tablesSales();      // customers, sale notes, quotes, work orders, deliveries, transfers
const char* tablesCash();       // withdrawals, cash cut, layaways, exchanges, customer credit
const char* tablesCards();      // card terminal movements
const char* tablesInvoicing();  // electronic invoices and payment receipts
const char* tablesPurchasing(); // suppliers, purchases, purchase orders, payables
const char* tablesFinance();    // finance, banks, assets and liabilities

} // namespace schema
